// A long reply can reach the page in a few large reads. Drawing all a read brings in one frame holds the
// window for the whole of it, so a render draws the last runs (where a reader following the end looks)
// and lets new runs before them stand in, drawn a few at a time by later tasks; text still to be parsed
// stands in too, but for its last lines.
import type { MarkdownPiece } from "./markdownBlocks";

type Run = readonly MarkdownPiece[];

/** The last runs, drawn at once: the last, and the one before it while the two hold no more than AT_ONCE_CHARS. */
export const RUNS_AT_ONCE = 2;
export const AT_ONCE_CHARS = 16 * 1024;
/**
 * Text the first drawing of a reply draws at once: all of a reply up to this long (a blink of stand-ins would
 * show for no gain), of a longer one (opened whole, its parse kept from before) its last runs up to it.
 */
export const FIRST_DRAW_CHARS = 32 * 1024;
/** Runs each later task draws of those standing in, the ones nearest the end first. */
export const RUNS_PER_FILL = 4;
/**
 * Text each later task draws of the runs standing in, at most (but always one run): the layout of a task
 * grows with its text, and runs of long blocks or of a long plain text hold tens of kilobytes each.
 */
export const FILL_CHARS = 16 * 1024;

/** Whether a run holds pieces of a plain text too long for one block. */
export function holdsLongText(run: Run): boolean {
  return run.some((piece) => piece.kind === "flat" && piece.split !== undefined);
}

/** The stretch of the text a run draws, as [from, to): a node's tail is text grown past where its parse ended. */
function spanOf(run: Run): [number, number] {
  const from = run[0]?.from ?? 0;
  const last = run.at(-1);
  const to = last ? last.to + (last.kind === "node" && last.tail !== null ? last.tail.length : 0) : from;
  return [from, Math.max(to, from + 1)];
}

/**
 * Which runs of a growing text are drawn and which stand in for now. Text once drawn is never put behind
 * a stand-in again, whatever the parse makes of it later (plain text shown while the parse caught up, a
 * block that moved to another run, a text replaced by one that starts alike): only runs none of whose
 * text was ever drawn may stand in.
 */
export class BurstDrawing {
  /** Stretches of the text drawn so far: sorted, apart. */
  private drawnText: [number, number][] = [];
  /** The runs of the last commit, and which of them stood in. */
  private committed: readonly Run[] = [];
  private standing = new Set<number>();
  /** Runs of those that let go of their stand-ins since the last commit. */
  private released = new Set<number>();
  /** Whether a commit was made: the first one draws every run but text still to be parsed. */
  private committedOnce = false;

  /** The indices of the runs that stand in, for a render of `runs`. Reads only: commits are told in `drawn`. */
  plan(runs: readonly Run[]): ReadonlySet<number> {
    const standing = new Set<number>();
    let atOnce = Math.max(0, runs.length - RUNS_AT_ONCE);
    const textOf = (run: Run) => spanOf(run)[1] - spanOf(run)[0];
    if (runs.length >= RUNS_AT_ONCE && textOf(runs.at(-1)!) + textOf(runs.at(-2)!) > AT_ONCE_CHARS) atOnce += 1;
    for (const at of this.standing) {
      if (at < runs.length && !this.released.has(at) && !this.wasDrawn(runs[at]!)) standing.add(at);
    }
    let firstDrawn = 0;
    if (!this.committedOnce) {
      let chars = 0;
      for (firstDrawn = runs.length; firstDrawn > 0; firstDrawn -= 1) {
        chars += textOf(runs[firstDrawn - 1]!);
        if (chars > FIRST_DRAW_CHARS) break;
      }
    }
    for (let at = 0; at < runs.length; at += 1) {
      if (standing.has(at) || this.released.has(at)) continue;
      // Text still to be parsed is a run of its own.
      const first = runs[at]![0];
      const held = first?.kind === "flat" && first.held === true;
      // A plain text too long for one block, or a long reply drawn the first time, is drawn from its end,
      // as a burst is: drawn whole, it is megabytes laid out in one frame.
      const before = at < atOnce && (this.committedOnce || at < firstDrawn || holdsLongText(runs[at]!));
      const eligible = held || before;
      if (eligible && !this.wasDrawn(runs[at]!)) standing.add(at);
    }
    return standing;
  }

  /** Notes what a commit drew: `runs`, those in `standing` as stand-ins. */
  drawn(runs: readonly Run[], standing: ReadonlySet<number>): void {
    for (let at = 0; at < runs.length; at += 1) {
      if (standing.has(at)) continue;
      if (runs[at] === this.committed[at] && !this.standing.has(at)) continue;
      this.addDrawn(spanOf(runs[at]!));
    }
    this.committed = runs;
    this.standing = new Set(standing);
    this.released.clear();
    this.committedOnce = true;
  }

  /** How many runs stood in at the last commit. */
  get waiting(): number {
    return this.standing.size;
  }

  /**
   * Lets the next runs standing in be drawn at the next render, those nearest the end first: at most `count`,
   * and no more text than FILL_CHARS once one is let go.
   */
  release(count: number): void {
    const nearest = [...this.standing].filter((at) => !this.released.has(at)).sort((a, b) => b - a);
    let chars = 0;
    for (const at of nearest.slice(0, count)) {
      const [from, to] = spanOf(this.committed[at] ?? []);
      if (chars > 0 && chars + (to - from) > FILL_CHARS) break;
      chars += to - from;
      this.released.add(at);
    }
  }

  private wasDrawn(run: Run): boolean {
    const [from, to] = spanOf(run);
    return this.drawnText.some(([start, end]) => start < to && from < end);
  }

  private addDrawn([from, to]: [number, number]): void {
    const kept: [number, number][] = [];
    let start = from;
    let end = to;
    for (const stretch of this.drawnText) {
      if (stretch[1] < start || stretch[0] > end) kept.push(stretch);
      else {
        start = Math.min(start, stretch[0]);
        end = Math.max(end, stretch[1]);
      }
    }
    kept.push([start, end]);
    kept.sort((a, b) => a[0] - b[0]);
    this.drawnText = kept;
  }
}

/** About what one line of a reply takes, in characters and pixels, and what a block's margins add. */
const LINE_CHARS = 50;
const LINE_PX = 26;
const BLOCK_PX = 16;

/** A guess at the height a run will take once drawn, from its text. */
export function guessedHeight(run: Run): number {
  let height = 0;
  for (const piece of run) {
    const text = piece.kind === "flat" ? piece.text : null;
    const chars = text?.length ?? piece.to - piece.from;
    const lines =
      text !== null
        ? text.split("\n").length
        : piece.kind === "node" && piece.node.lines
          ? piece.node.lines[1] - piece.node.lines[0]
          : 1;
    // A piece that reads on from the one before it has no margins.
    const margins = piece.kind === "flat" && piece.split === "next" ? 0 : BLOCK_PX;
    height += LINE_PX * Math.max(lines, Math.ceil(chars / LINE_CHARS)) + margins;
  }
  return height;
}
