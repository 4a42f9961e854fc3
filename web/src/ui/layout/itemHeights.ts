/** How a long list's items are sized while they are not drawn. */
export interface ItemSizing<T> {
  /** What a drawn item's measured height is kept under, for when it is drawn no more. */
  key(item: T): number;
  /** What changes when the item does (compared by identity): a changed item is sized anew. */
  content(item: T): unknown;
  /** The height of an item never drawn. */
  estimate(item: T): number;
  /** The space between two items. */
  gap: number;
}

/**
 * The height each item of a long list stands for while it is not drawn (measured once drawn, else
 * estimated), and their sums over runs of items. Following a new list re-sizes only the items whose content
 * is not the same object as before, and the sums are kept up to the first item whose size changed, so a
 * change near the end costs the same however many items come before it.
 */
export class ItemHeights<T> {
  private readonly measured = new Map<number, number>();
  private items: readonly T[] = [];
  private sizes = new Float64Array(0);
  /** `ends[i]` is the sum of the sizes of items 0..i-1, valid for i up to `validTo`. */
  private ends = new Float64Array(1);
  private validTo = 0;

  constructor(private readonly sizing: ItemSizing<T>) {}

  get count(): number {
    return this.items.length;
  }

  follow(items: readonly T[]) {
    if (items === this.items) return;
    const before = this.items;
    const content = this.sizing.content;
    if (items.length !== before.length) {
      const sizes = new Float64Array(items.length);
      const ends = new Float64Array(items.length + 1);
      let same = 0;
      while (same < items.length && same < before.length && content(items[same]!) === content(before[same]!)) same += 1;
      sizes.set(this.sizes.subarray(0, same));
      ends.set(this.ends.subarray(0, Math.min(same, this.validTo) + 1));
      for (let index = same; index < items.length; index++) sizes[index] = this.sizeOf(items[index]!);
      this.sizes = sizes;
      this.ends = ends;
      this.validTo = Math.min(same, this.validTo);
    } else {
      for (let index = 0; index < items.length; index++) {
        if (content(items[index]!) === content(before[index]!)) continue;
        this.resize(index, this.sizeOf(items[index]!));
      }
    }
    this.items = items;
  }

  /** A drawn item's height as laid out; kept under its key for when it is drawn no more. */
  measure(index: number, height: number) {
    const item = this.items[index];
    if (item === undefined) return;
    this.measured.set(this.sizing.key(item), height);
    this.resize(index, height);
  }

  /** Estimates every item never measured again (the estimate changed). */
  estimateAgain() {
    for (let index = 0; index < this.items.length; index++) this.resize(index, this.sizeOf(this.items[index]!));
  }

  size(index: number): number {
    return this.sizes[index] ?? 0;
  }

  /** The height of items `from` to `to - 1` standing as one, with the gaps between them. */
  span(from: number, to: number): number {
    if (to <= from) return 0;
    this.sumTo(to);
    return this.ends[to]! - this.ends[from]! + this.sizing.gap * (to - from - 1);
  }

  /** Where item `index` starts, from the top of the first. */
  offsetOf(index: number): number {
    const at = Math.max(0, Math.min(index, this.items.length));
    this.sumTo(at);
    return this.ends[at]! + this.sizing.gap * at;
  }

  /** The item at `offset` from the top of the first (the first or the last one past either end). */
  indexAt(offset: number): number {
    const count = this.items.length;
    if (count === 0) return -1;
    let low = 0;
    let high = count - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.offsetOf(middle) <= offset) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  private sumTo(to: number) {
    while (this.validTo < to) {
      this.ends[this.validTo + 1] = this.ends[this.validTo]! + this.sizes[this.validTo]!;
      this.validTo += 1;
    }
  }

  private sizeOf(item: T): number {
    return this.measured.get(this.sizing.key(item)) ?? this.sizing.estimate(item);
  }

  private resize(index: number, height: number) {
    if (this.sizes[index] === height) return;
    this.sizes[index] = height;
    if (this.validTo > index) this.validTo = index;
  }
}
