// The little Markdown our documents use, as HTML: `#` to `###` headings, paragraphs, lists of
// `-` or `*` items, and *emphasis*, **strong** and `code` within them. Anything more (a link, a
// quotation, a table, a numbered list, code set apart, raw HTML) is refused with its line, so that
// a document is never shown otherwise than it reads.

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
export const escapeHtml = (text) => text.replace(/[&<>"]/g, (c) => escapes[c]);

const refused = [
  [/^\s*>/, 'a quotation'],
  [/^\s*\|/, 'a table'],
  [/^\s*\d+[.)]\s/, 'a numbered list'],
  [/^\s*(```|~~~)/, 'code set apart'],
  [/^( {4}|\t)\S/, 'code set apart'],
  [/^\s*<[a-z!/]/i, 'raw HTML'],
  [/^\s*(-{3,}|\*{3,}|_{3,})\s*$/, 'a rule'],
  [/^#{4,}\s/, 'a heading below the third level'],
];

function inline(text, line) {
  if (/!?\[[^\]]*\]\(/.test(text)) throw new Error(`line ${line}: a link or picture, which this page does not show`);
  return escapeHtml(text)
    .replace(/`([^`]+)`/g, '<code>$1</code>')
    .replace(/\*\*(?=\S)(.+?)\*\*/g, '<strong>$1</strong>')
    .replace(/(^|[^\w*])\*(?=\S)([^*]+?)\*(?![\w*])/g, '$1<em>$2</em>');
}

// `{ title, html }`: the text of the first heading, and the whole document as HTML.
export function markdownToHtml(markdown) {
  const out = [];
  let title = null;
  let paragraph = null;
  let list = null;
  const close = () => {
    if (paragraph) out.push(`<p>${paragraph.join(' ')}</p>`);
    if (list) out.push(`<ul>\n${list.map((item) => `<li>${item}</li>`).join('\n')}\n</ul>`);
    paragraph = list = null;
  };
  markdown.split(/\r?\n/).forEach((text, index) => {
    const line = index + 1;
    for (const [pattern, what] of refused)
      if (pattern.test(text)) throw new Error(`line ${line}: ${what}, which this page does not show`);
    const heading = text.match(/^(#{1,3})\s+(.*?)\s*#*\s*$/);
    const item = text.match(/^[-*]\s+(.*)$/);
    if (!text.trim()) {
      close();
      return;
    }
    if (title === null) {
      if (heading?.[1] !== '#') throw new Error(`line ${line}: the document must open with a first-level heading`);
      title = heading[2];
    }
    if (heading) {
      close();
      const level = heading[1].length;
      out.push(`<h${level}>${inline(heading[2], line)}</h${level}>`);
    } else if (item) {
      if (paragraph) close();
      list ??= [];
      list.push(inline(item[1], line));
    } else if (list && /^\s+\S/.test(text)) {
      list[list.length - 1] += ` ${inline(text.trim(), line)}`;
    } else {
      if (list) close();
      paragraph ??= [];
      paragraph.push(inline(text.trim(), line));
    }
  });
  close();
  if (title === null) throw new Error('the document is empty');
  return { title, html: out.join('\n') };
}
