/** Past this many records changed since the index was built, it is built again. */
const PATCHED_AT_MOST = 16;

/**
 * Records looked up by a number (a run or task by its reply's message id). A list that differs from the
 * one before in a few records keeping their keys (a delta gives a new runs list in which one run moved
 * on) is answered by the index before with those records laid over it, instead of an index built anew.
 */
export class RecordIndex<T> {
  private constructor(
    readonly list: readonly T[],
    private readonly keyOf: (record: T) => number,
    private readonly base: ReadonlyMap<number, T>,
    private readonly changed: ReadonlyMap<number, T>,
  ) {}

  static of<T>(list: readonly T[], keyOf: (record: T) => number, before: RecordIndex<T> | null): RecordIndex<T> {
    if (before && before.list === list && before.keyOf === keyOf) return before;
    if (before && before.keyOf === keyOf && before.list.length === list.length) {
      const changed = new Map(before.changed);
      let fits = true;
      for (let index = 0; index < list.length && fits; index++) {
        const was = before.list[index]!;
        const now = list[index]!;
        if (was === now) continue;
        const key = keyOf(now);
        // Only the record the index answers for its key may be replaced in place (keys can repeat).
        fits = changed.size < PATCHED_AT_MOST && keyOf(was) === key && before.get(key) === was;
        changed.set(key, now);
      }
      if (fits) return new RecordIndex(list, keyOf, before.base, changed);
    }
    return new RecordIndex(list, keyOf, new Map(list.map((record) => [keyOf(record), record])), new Map());
  }

  get(key: number): T | undefined {
    return this.changed.get(key) ?? this.base.get(key);
  }
}
