import type { ConversationMessage } from "../../runs/protocol/records";
import type { GroupedRow } from "../chrome/groupRequestProcess";

/** The gap between rows (`.message-list` in the styles). */
export const ROW_GAP = 18;

/** How much of a text the guess reads for its line breaks: a long one is taken to go on alike. */
const GUESS_SAMPLE = 500;

/** A row's height before it was ever drawn: a guess from the length of its text. */
export function estimatedHeight(message: ConversationMessage): number {
  const text = message.content;
  let breaks = 0;
  for (let at = text.indexOf("\n"); at >= 0 && at < GUESS_SAMPLE; at = text.indexOf("\n", at + 1)) breaks += 1;
  const sampled = Math.min(text.length, GUESS_SAMPLE);
  const lines = Math.ceil(text.length / 48) + (sampled ? Math.round((breaks * text.length) / sampled) : 0);
  return 56 + 26 * Math.min(lines, 2000);
}

/**
 * The height each row stands for while it is not drawn (measured once drawn, else guessed from its text),
 * and their sums over runs of rows. Following new rows re-sizes only the rows whose message is not the
 * same object as before, and the sums are kept up to the first row whose size changed, so a delta into the
 * newest reply costs the same however many rows come before it.
 */
export class RowHeights {
  private readonly measured = new Map<number, number>();
  private rows: readonly GroupedRow[] = [];
  private sizes = new Float64Array(0);
  /** `ends[i]` is the sum of the sizes of rows 0..i-1, valid for i up to `validTo`. */
  private ends = new Float64Array(1);
  private validTo = 0;

  follow(rows: readonly GroupedRow[]) {
    if (rows === this.rows) return;
    const before = this.rows;
    if (rows.length !== before.length) {
      const sizes = new Float64Array(rows.length);
      const ends = new Float64Array(rows.length + 1);
      let same = 0;
      while (same < rows.length && same < before.length && rows[same]!.message === before[same]!.message) same += 1;
      sizes.set(this.sizes.subarray(0, same));
      ends.set(this.ends.subarray(0, Math.min(same, this.validTo) + 1));
      for (let index = same; index < rows.length; index++) sizes[index] = this.sizeOf(rows[index]!);
      this.sizes = sizes;
      this.ends = ends;
      this.validTo = Math.min(same, this.validTo);
    } else {
      for (let index = 0; index < rows.length; index++) {
        if (rows[index]!.message === before[index]!.message) continue;
        this.resize(index, this.sizeOf(rows[index]!));
      }
    }
    this.rows = rows;
  }

  /** A drawn row's height as laid out; kept under its message for when it is drawn no more. */
  measure(index: number, height: number) {
    const row = this.rows[index];
    if (!row) return;
    this.measured.set(row.message.id, height);
    this.resize(index, height);
  }

  size(index: number): number {
    return this.sizes[index] ?? 0;
  }

  /** The height of rows `from` to `to - 1` standing as one, with the gaps between them. */
  span(from: number, to: number): number {
    if (to <= from) return 0;
    while (this.validTo < to) {
      this.ends[this.validTo + 1] = this.ends[this.validTo]! + this.sizes[this.validTo]!;
      this.validTo += 1;
    }
    return this.ends[to]! - this.ends[from]! + ROW_GAP * (to - from - 1);
  }

  private sizeOf(row: GroupedRow): number {
    return this.measured.get(row.message.id) ?? estimatedHeight(row.message);
  }

  private resize(index: number, height: number) {
    if (this.sizes[index] === height) return;
    this.sizes[index] = height;
    if (this.validTo > index) this.validTo = index;
  }
}
