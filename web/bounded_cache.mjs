// A cache that holds values up to a total size, each value with a size of its own (bytes, or 1
// to count entries): when it is over, the least recently used values go first.
export class BoundedCache {
  #limit;
  #size = 0;
  #entries = new Map();

  constructor(limit) {
    this.#limit = limit;
  }

  // The total size of the values held.
  get size() {
    return this.#size;
  }

  get(key) {
    const entry = this.#entries.get(key);
    if (!entry) return undefined;
    // Map keeps insertion order: the most recently used go to the end.
    this.#entries.delete(key);
    this.#entries.set(key, entry);
    return entry.value;
  }

  // Holds `value` in place of any under `key`; one larger than the whole cache is not held.
  set(key, value, size) {
    this.delete(key);
    if (size > this.#limit) return;
    this.#entries.set(key, { value, size });
    this.#size += size;
    for (const [old, entry] of this.#entries) {
      if (this.#size <= this.#limit) break;
      this.#entries.delete(old);
      this.#size -= entry.size;
    }
  }

  delete(key) {
    const entry = this.#entries.get(key);
    if (!entry) return;
    this.#entries.delete(key);
    this.#size -= entry.size;
  }
}
