// Runs first on every page and says on the page, in words, when the site cannot work: opened
// as a file, a browser that lacks what the programs need, a file that did not load, a program
// stopped by an error; each time with what to do. It also registers the service worker that
// keeps the site's files for use offline. A classic script in the oldest syntax, so that it runs
// where module scripts do not: from a file, and in an old browser. On a program's page its tag
// names the program (`data-program`).
(function () {
  'use strict';

  var script = document.currentScript;
  var program = script && script.getAttribute('data-program');
  var shown = false;

  // A paragraph's parts between backticks are code.
  function paragraph(text) {
    var p = document.createElement('p');
    var parts = text.split('`');
    for (var i = 0; i < parts.length; ++i) {
      var part = i % 2 ? document.createElement('code') : document.createTextNode(parts[i]);
      if (i % 2) part.textContent = parts[i];
      p.appendChild(part);
    }
    return p;
  }

  // Puts the message over the whole page; the first failure is the one to act on, so later
  // ones only go to the console.
  function show(title, paragraphs) {
    if (shown) return;
    shown = true;
    var put = function () {
      var box = document.createElement('div');
      box.id = 'failure';
      box.setAttribute('role', 'alert');
      // Set through the style object, which the pages' policy allows, and apart from any
      // stylesheet, which may be the very file that failed to load.
      var s = box.style;
      s.position = 'fixed';
      s.top = s.left = s.right = s.bottom = '0';
      s.zIndex = '2147483647';
      s.overflow = 'auto';
      s.padding = '2rem';
      s.background = '#000';
      s.color = '#fff';
      s.font = '18px/1.5 sans-serif';
      var inner = document.createElement('div');
      inner.style.maxWidth = '40rem';
      inner.style.margin = '0 auto';
      var heading = document.createElement('h1');
      heading.textContent = title;
      heading.style.fontSize = '1.5rem';
      heading.style.color = '#ff5';
      inner.appendChild(heading);
      for (var i = 0; i < paragraphs.length; ++i) inner.appendChild(paragraph(paragraphs[i]));
      box.appendChild(inner);
      // The page under the message can no longer be used.
      for (var child = document.body.firstElementChild; child; child = child.nextElementSibling) child.inert = true;
      document.body.appendChild(box);
    };
    if (document.body) put();
    else document.addEventListener('DOMContentLoaded', put);
  }

  var subject = program || 'This page';
  var reload = 'Check the network connection, then reload the page. If this happens again, the copy of ' +
    'the site on this server is incomplete: whoever looks after the server should copy the whole of ' +
    '`build-web/site/` to it again.';

  function fileFailed(detail) {
    show((program ? program + ' could not start' : 'This page did not load whole'), [
      'A file of this page did not load: ' + detail + '.', reload]);
  }

  function fileName(url) {
    return String(url).split(/[?#]/)[0].split('/').pop();
  }

  function failed(error) {
    var message = String((error && error.message) || error);
    if (error && error.file) return fileFailed(message);
    // What each engine says when a module does not load.
    var module = /dynamically imported module|importing a module script failed/i.test(message);
    if (module) return fileFailed(fileName((message.match(/\S+\.m?js\b/) || ['a script'])[0]));
    show(subject + ' stopped because of an error', [
      'The error: ' + message, 'Reload the page to start again. The answers given so far are lost.']);
  }

  if (location.protocol === 'file:') {
    show('This page must be opened from a web server', [
      'It was opened as a file, and a browser does not let a page opened as a file load the ' +
        'programs\u2019 scripts and WebAssembly.',
      'On this computer, run `./build.sh serve` in the source folder and open the address it prints. ' +
        'To put the site online, copy the folder `build-web/site/` to a web server and open it there.']);
    return;
  }

  // A failed script or stylesheet is an error event on its element, which does not bubble. An
  // error event without an error is a notice, such as a ResizeObserver's, and harms nothing.
  window.addEventListener('error', function (event) {
    var target = event.target;
    if (target && (target.tagName === 'SCRIPT' || target.tagName === 'LINK')) fileFailed(fileName(target.src || target.href));
    else if (event.error) failed(event.error);
  }, true);
  window.addEventListener('unhandledrejection', function (event) { failed(event.reason); });

  // What the programs need of the browser. The page's policy allows WebAssembly only in an
  // engine that knows 'wasm-unsafe-eval', so a program's page compiles the smallest module.
  var lacking = [];
  if (typeof WebAssembly !== 'object') lacking.push('WebAssembly');
  else if (program) {
    try {
      new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    } catch (error) {
      lacking.push('WebAssembly on a page with a strict security policy');
    }
  }
  if (!('noModule' in document.createElement('script'))) lacking.push('JavaScript modules');
  if (lacking.length) {
    show((program || 'These programs') + ' cannot run in this browser', [
      'This browser lacks ' + lacking.join(' and ') + '.',
      'Open this page in an up-to-date browser: any current one, on a computer, a tablet or a phone, will do.']);
    return;
  }

  // Only on http: and https: (and only in a secure context, which 127.0.0.1 is).
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service-worker.js').catch(function (error) {
        console.warn('The site will not be kept for use offline: ' + error.message);
      });
    });
  }
})();
