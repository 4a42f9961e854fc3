// A streamed reply grows by small deltas. Parsing it whole on every delta costs the whole reply each
// time, so the reply is kept as top-level blocks: a block the parser has closed never changes again
// (later lines cannot reopen it), so only the last, open block is parsed again as text arrives.
// What a reader cannot use (nesting, list or table sizes, delimiter storms past the bounds below) is
// shown as plain text, so one reply cannot freeze the window.
import MarkdownIt, { type Token } from "markdown-it";
import footnote from "markdown-it-footnote";

import { tildeStrikethrough } from "./strikethrough";

// One parser, built once: a block is parsed on every delta. Raw HTML is recognised (so blocks split as
// CommonMark says) and then drawn as text; links are checked when drawn, not here.
const PARSER = new MarkdownIt("default", { html: true, linkify: true });
footnote(PARSER);
PARSER.inline.ruler.disable("footnote_inline");
PARSER.validateLink = () => true;
// Web addresses found in plain text as GitHub finds them: with a scheme, after "www." or as mail
// addresses; a bare domain is shown as text (the renderer drops fuzzy links without "www.").
PARSER.linkify.set({ fuzzyLink: true }).add("ftp:", null).add("//", null);
// The address search's own test runs a long pattern over every text; an address the renderer keeps
// has a scheme's colon, "www." or an at sign, so text without them is not searched.
const ADDRESS_HINT = /[:@]|www\./i;
const searchText = PARSER.linkify.test.bind(PARSER.linkify);
PARSER.linkify.test = (text: string) => ADDRESS_HINT.test(text) && searchText(text);
tildeStrikethrough(PARSER);
/** The parser's token class, for copies of its tokens. */
const ParsedToken = new PARSER.core.State("", PARSER, {}).Token;

/** A top-level block: its tokens, and where it stands in the text it was parsed from. */
export interface MarkdownNode {
  type: string;
  tokens: Token[];
  /** First line and the line after the last, as the parser maps them (null: footnotes gathered at the end). */
  lines: [number, number] | null;
  /** Offsets of the first line's start and the last line's end in the parsed text. */
  start: number;
  end: number;
}

export interface MarkdownRoot {
  children: MarkdownNode[];
}

type TopLevelNode = MarkdownNode;

/**
 * Text that followed the last parse of an open block and is known to read as plain text at the end of
 * its last text (a paragraph's, a heading's or a list's last item's): `at` is where the top-level block
 * holding that text starts in the tree (its start offset).
 */
export interface TextTail {
  at: number;
  text: string;
}

/** One piece of a reply: a parsed tree drawn as Markdown, or text shown as it stands. */
export type MarkdownBlock =
  | {
      kind: "markdown";
      key: string;
      tree: MarkdownRoot;
      /** Where the tree's offsets count from in the whole text. */
      base: number;
      tail?: TextTail;
    }
  | {
      kind: "flat";
      key: string;
      text: string;
      /** Text not parsed yet that a reader following the end does not read: it may stand in until parsed. */
      held?: boolean;
    };

/**
 * What is drawn side by side: each top-level block (keyed by where it starts in the whole text, so it
 * keeps its elements when it passes from the open part to the finished one), or a text shown flat.
 */
export type MarkdownPiece = (
  | { kind: "node"; key: string; node: MarkdownNode; tail: string | null }
  | {
      kind: "flat";
      key: string;
      text: string;
      held?: boolean;
      /**
       * One of the chunks a plain text longer than a block is handed over in (see `flatChunkEnd`), each a run
       * of its own: "first" for its first, "next" for each that reads on from the one before it, with no
       * break between them.
       */
      split?: "first" | "next";
    }
) & {
  /** Where the piece's text starts and ends in the whole text (a tail grown past `to` belongs to it too). */
  from: number;
  to: number;
};

/** Pieces are handed over in runs of this many; finished full runs keep their arrays. */
export const PIECE_RUN = 32;

/** Past these a block is shown as plain text. */
export const MARKDOWN_BOUNDS = {
  /** Nested quotes and lists. */
  depth: 16,
  /** Items of one list (counted as list-item lines). */
  listItems: 1000,
  /** Table columns (cell separators on one line). */
  tableColumns: 200,
  /** Emphasis, link and code marks within one run of lines without a blank line. */
  inlineMarks: 4000,
  /** Characters of one block. */
  blockChars: 64 * 1024,
};

/**
 * A plain text longer than a block is drawn in text nodes of at most this many characters (a growing text
 * changes only its last), gathered in chunks of FLAT_CHUNK_CHARS.
 */
export const FLAT_PIECE_CHARS = 512;
/**
 * A plain text longer than a block is handed over in chunks of at most this many characters, each a run of
 * its own: WebKit lays out a paragraph as a whole, and the first layout of one holding megabytes takes
 * seconds, while a chunk is laid out as a paragraph of its own and reads on from the one before, and chunks
 * may stand in until drawn, as blocks do. Cutting megabytes into chunks costs one look per chunk, not one
 * per text node: the view cuts a chunk into its text nodes when it draws it.
 */
export const FLAT_CHUNK_CHARS = PIECE_RUN * FLAT_PIECE_CHARS;
/** Characters looked at around a cut for the cluster it would fall in (an emoji sequence, a letter and its marks). */
const CLUSTER_REACH = 32;
/** A cluster longer than CLUSTER_REACH is drawn in pieces of this many characters (WebKit shapes these fast). */
const CLUSTER_PIECE = 64;
/** A chunk within a long cluster holds this many characters: WebKit shapes them many times slower than text. */
export const CLUSTER_CHUNK_CHARS = PIECE_RUN * CLUSTER_PIECE;
const GRAPHEMES = new Intl.Segmenter(undefined, { granularity: "grapheme" });
const JOINING = /[\p{M}\p{Emoji_Modifier}\u200c\u1100-\u11ff\ua960-\ua97f\ud7b0-\ud7ff\u{E0020}-\u{E007F}]|\u200d/u;
const PICTOGRAPH = /\p{Extended_Pictographic}/u;
let joiningTable: Uint8Array | null = null;

/**
 * Which characters of the basic plane join the one before them into one cluster (marks, joiners, conjoining
 * Hangul letters), built once when first asked.
 */
function joining(): Uint8Array {
  if (joiningTable) return joiningTable;
  const table = new Uint8Array(0x10000);
  const all = Array.from({ length: 0xd800 }, (_, code) => String.fromCharCode(code)).join("");
  for (const found of all.matchAll(new RegExp(JOINING.source, "gu"))) table[found.index] = 1;
  for (let code = 0xe000; code < 0x10000; code++) if (JOINING.test(String.fromCharCode(code))) table[code] = 1;
  joiningTable = table;
  return table;
}

/**
 * Where a sentence ends: after an ideographic full stop, exclamation, question mark or semicolon, or after
 * Latin ones and a space, with any closing quotes or brackets that follow.
 */
const SENTENCE_END = /[。！？；][”’」』）》〉)\]"']*|[.!?;][”’)\]"']* /gu;
const SENTENCE_END_AT = new RegExp(SENTENCE_END.source, "uy");
const SENTENCE_MARKS = "。！？；.!?;";

/**
 * Text parsed in one go when a long reply arrives at once; the cut falls on a block boundary, and a
 * window is not broken off at the frame's budget.
 */
const PARSE_WINDOW = 4 * 1024;
/** Where the pieces last made of the text not parsed yet are kept. */
const HELD = "held";
/** Of text still to parse, about this much at its end is shown as plain text meanwhile. */
const SHOWN_TAIL = 2 * 1024;
/** Finished blocks are drawn in groups of about this many characters. */
const GROUP_CHARS = 2048;
/** Definitions and footnotes apply across blocks: such replies are parsed whole up to this size. */
const WHOLE_LIMIT = 32 * 1024;

const BLANK = /^[ \t]*$/;
const FENCE = /^ {0,3}(`{3,}|~{3,})(.*)$/;
const LIST_ITEM = /^[ \t]*(?:>[ \t]?)*[ \t]*(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/;
const DEFINITION = /^ {0,3}(?:>[ \t]?)*[ \t]*\[[^\]\n]+\]:/m;
const INLINE_MARK = /[*_[\]`~]/g;

/**
 * A copy of a piece of text that does not hold on to the text it was cut from: V8 keeps a piece cut from
 * a long string as a view of the whole, so the tokens of every parse would keep that delta's whole reply.
 */
function detached(piece: string): string {
  return (" " + piece).slice(1);
}

/** Offsets where each line of the text starts, and one past the end. */
function lineStarts(text: string): number[] {
  const starts = [0];
  for (let at = text.indexOf("\n"); at >= 0; at = text.indexOf("\n", at + 1)) starts.push(at + 1);
  starts.push(text.length + 1);
  return starts;
}

export function parseMarkdown(text: string): MarkdownRoot {
  return { children: nodesOf(PARSER.parse(text, {}), text) };
}

/** The top-level blocks of a parse's tokens, placed in the text they were parsed from. */
function nodesOf(tokens: Token[], text: string): MarkdownNode[] {
  const starts = lineStarts(text);
  const children: MarkdownNode[] = [];
  let i = 0;
  while (i < tokens.length) {
    const first = tokens[i]!;
    let end = i + 1;
    if (first.nesting === 1) {
      let depth = 1;
      while (end < tokens.length && depth > 0) depth += tokens[end++]!.nesting;
    }
    const lines = first.map ? ([first.map[0], first.map[1]] as [number, number]) : null;
    const at = (line: number) => starts[Math.min(line, starts.length - 1)]!;
    children.push({
      type: first.type.replace(/_open$/, ""),
      tokens: tokens.slice(i, end),
      lines,
      start: lines ? at(lines[0]) : text.length,
      end: lines ? Math.max(at(lines[0]), at(lines[1]) - 1) : text.length,
    });
    i = end;
  }
  return children;
}

interface Fence {
  char: string;
  length: number;
}

/** The fence a line opens, or null. A backtick fence's info string holds no backtick. */
export function fenceOpening(line: string): Fence | null {
  const match = FENCE.exec(line);
  if (!match) return null;
  const run = match[1]!;
  if (run[0] === "`" && match[2]!.includes("`")) return null;
  return { char: run[0]!, length: run.length };
}

/** Whether a line closes the fence: a run of its character at least as long, and no info string. */
export function closesFence(line: string, fence: Fence): boolean {
  const match = FENCE.exec(line);
  if (!match) return false;
  const run = match[1]!;
  return run[0] === fence.char && run.length >= fence.length && BLANK.test(match[2]!);
}

function lineStartOf(text: string, offset: number): number {
  return text.lastIndexOf("\n", offset - 1) + 1;
}

const NESTING_MARK = /^(?:>|[-+*](?=[ \t]|$)|\d{1,9}[.)](?=[ \t]|$))/;
const THEMATIC_BREAK = /^([-*_])(?:[ \t]*\1){2,}[ \t]*$/;

/**
 * How deep a line opens quotes and lists: its quote marks, the list markers that follow one another on
 * the line ("- - - text" nests three lists), and its indentation. The parser silently drops everything
 * after its own nesting limit, so such a line has to be caught here and shown as text.
 */
function depthOf(line: string): number {
  let depth = 0;
  let column = 0;
  let at = 0;
  // Past the bound the exact depth does not matter.
  while (at < line.length && depth + Math.floor(column / 4) <= MARKDOWN_BOUNDS.depth) {
    const char = line[at]!;
    if (char === " ") column += 1;
    else if (char === "\t") column += 4;
    else {
      // A run of "- - -" alone is a rule, not lists.
      if (THEMATIC_BREAK.test(line.slice(at))) break;
      const mark = NESTING_MARK.exec(line.slice(at, at + 16));
      if (!mark) break;
      depth += 1;
      at += mark[0].length;
      continue;
    }
    at += 1;
  }
  return depth + Math.floor(column / 4);
}

/**
 * Where a block may start at or after `from`: a line that is not indented, after a blank line,
 * outside a fenced block and not an item of a list. -1 when there is none.
 */
export function nextBoundary(text: string, from: number): number {
  let fence: Fence | null = null;
  let previousBlank = false;
  let start = 0;
  while (start < text.length) {
    let end = text.indexOf("\n", start);
    if (end < 0) end = text.length;
    const line = text.slice(start, end);
    const blank = BLANK.test(line);
    if (fence) {
      if (closesFence(line, fence)) fence = null;
    } else {
      if (start >= from && previousBlank && !blank && !/^[ \t]/.test(line) && !LIST_ITEM.test(line)) return start;
      fence = fenceOpening(line);
    }
    previousBlank = blank && fence === null;
    start = end + 1;
  }
  return -1;
}

/** The first stretch of the text past the bounds, as [start, end), or null. Stretches start at boundaries. */
export function pastBounds(text: string): { start: number; end: number } | null {
  let stretchStart = 0;
  let listItems = 0;
  let marks = 0;
  let start = 0;
  let previousBlank = true;
  let fence: Fence | null = null;
  while (start < text.length) {
    let end = text.indexOf("\n", start);
    if (end < 0) end = text.length;
    const line = text.slice(start, end);
    const blank = BLANK.test(line);
    // A stretch starts at an unindented line after a blank one, unless that line goes on with a list.
    if (!fence && previousBlank && !blank && !/^[ \t]/.test(line) && !(listItems > 0 && LIST_ITEM.test(line))) {
      stretchStart = start;
      listItems = 0;
      marks = 0;
    }
    if (fence) {
      if (closesFence(line, fence)) fence = null;
    } else {
      fence = fenceOpening(line);
      if (LIST_ITEM.test(line)) listItems += 1;
      // A line is never split between blocks: one this long makes a block past the size bound, which is
      // known here without parsing it first (nor counting its marks).
      const long = line.length > MARKDOWN_BOUNDS.blockChars;
      if (blank) marks = 0;
      else if (!long) marks += line.match(INLINE_MARK)?.length ?? 0;
      const past =
        long ||
        depthOf(line) > MARKDOWN_BOUNDS.depth ||
        listItems > MARKDOWN_BOUNDS.listItems ||
        marks > MARKDOWN_BOUNDS.inlineMarks ||
        (line.split("|").length - 1 > MARKDOWN_BOUNDS.tableColumns && line.length < 1_000_000);
      if (past) {
        const next = nextBoundary(text, end + 1);
        return { start: stretchStart, end: next < 0 ? text.length : next };
      }
    }
    previousBlank = blank && fence === null;
    start = end + 1;
  }
  return null;
}

/** The parser's bound on the cells it fills in for rows shorter than a table's header. */
const TABLE_FILLED_CELLS = 0x10000;

/** How many blocks back a later line may still reach. */
const OPEN_CHAIN = 4;

/**
 * The first of the blocks that text still to come may change: the last block, and before it each
 * block the parser had not left behind when the next began: a block on the line just before (a
 * table's header line returns to the paragraph above if the rows do not fit) or indented code (the
 * parser still holds it open across blank lines, and it changes how the next line starts).
 */
function openFrom(text: string, children: TopLevelNode[]): number {
  let first = children.length - 1;
  while (first > 0 && children.length - first < OPEN_CHAIN) {
    const before = children[first - 1]!;
    const next = children[first]!;
    const adjacent = before.lines === null || next.lines === null || before.lines[1] >= next.lines[0];
    const indentedCode = before.type === "code_block";
    if (!adjacent && !indentedCode) break;
    first -= 1;
  }
  return Math.max(first, 0);
}

function root(children: TopLevelNode[]): MarkdownRoot {
  return { children };
}

function span(node: TopLevelNode): { start: number; end: number } {
  return { start: node.start, end: node.end };
}

/**
 * Where a delta can be appended to the open block without parsing it again: the open block ends in a
 * top-level paragraph, an ATX heading, a list whose last item ends in a paragraph or a table whose last
 * row fills its last cell, and the last piece of that text is text, on the last line.
 */
interface AppendPoint {
  /** The last top-level block's start in the open block's tree. */
  at: number;
  /** Where the block's last text ends in the whole text. */
  textEnd: number;
  /** The block holds a `]`, so a `)` may still close a link. */
  linkish: boolean;
  /** The word at the end (since the last space) holds nothing a web address or a reference may grow from. */
  wordClean: boolean;
  /** The text is a heading's, so a `#` may close it. */
  heading: boolean;
  /** The text is a table cell's, trimmed of any white space. */
  cell: boolean;
}

// Characters that may change how text already parsed reads (delimiters, code, links, raw HTML, character
// references, escapes, table cells, web addresses), and line ends, tabs and other control characters.
const NOT_PLAIN = /[\p{Cc}*_~`[\]<>&\\|@:]/u;
// Before these, an appended character may turn a delimiter run into an opener, or be escaped.
const NOT_PLAIN_BEFORE = "*_~`\\";
const ADDRESS_START = /www\./i;
const WORD_HINT = /[@:&\\]|www\./i;
// A line whose text starts with one of these cannot turn into another kind of block as it grows (a digit
// may become an ordered list's marker, `[` a task's box, `#` a heading's closing run).
const PLAIN_START = "(?:[A-Za-z]|[^\\0-\\x7f])";
const PLAIN_LINE_START = new RegExp(`^[ \\t]*${PLAIN_START}`);
const HEADING_LINE = new RegExp(`^ {0,3}#{1,6}[ \\t]+${PLAIN_START}`);
const LIST_ITEM_LINE = new RegExp(`^[ \\t]*(?:[-+*]|\\d{1,9}[.)])[ \\t]{1,4}${PLAIN_START}`);

function endsInSpaces(text: string): number {
  let end = text.length;
  while (end > 0 && (text[end - 1] === " " || text[end - 1] === "\t")) end -= 1;
  return end;
}

/** A table row's `|` that the parser splits cells at: those not escaped. */
function cellBars(line: string): number {
  let bars = 0;
  for (let at = 0; at < line.length; at += 1) if (line[at] === "|" && line[at - 1] !== "\\") bars += 1;
  return bars;
}

/**
 * The inline token whose text ends the block when only closing tokens follow it, and the line after
 * the one it stands on; null when the block is not one whose last line keeps its kind as plain text is
 * added (see AppendPoint).
 */
function lastInline(node: TopLevelNode): { inline: Token; lineEnd: number; cells: number } | null {
  const first = node.tokens[0];
  const kind = node.type;
  const listed = kind === "bullet_list" || kind === "ordered_list";
  const table = kind === "table";
  if (kind !== "paragraph" && !listed && !table && !(kind === "heading" && first?.markup.startsWith("#"))) return null;
  let at = node.tokens.length - 1;
  while (at > 0 && node.tokens[at]!.nesting === -1) at -= 1;
  const inline = node.tokens[at]!;
  if (inline.type !== "inline") return null;
  // A list's last text stands in its last item's paragraph.
  if (listed && node.tokens[at - 1]?.type !== "paragraph_open") return null;
  if (!table) return inline.map && { inline, lineEnd: inline.map[1], cells: 0 };
  // A table's in the last cell of a body row, whose line the row's start maps.
  if (node.tokens[at - 1]?.type !== "td_open") return null;
  let row = at;
  while (row > 0 && node.tokens[row]!.type !== "tr_open") row -= 1;
  const cells = node.tokens.slice(row, at).filter((token) => token.type === "td_open").length;
  const map = node.tokens[row]!.map;
  return map && { inline, lineEnd: map[1], cells };
}

/** The append point of an open block parsed from `window` (which starts at `windowStart` in the text). */
function appendPointOf(window: string, windowStart: number, open: TopLevelNode[]): AppendPoint | null {
  const node = open.at(-1);
  if (!node || node.lines === null) return null;
  const last = lastInline(node);
  if (last?.inline.children?.at(-1)?.type !== "text") return null;
  const at = node.start;
  // The block's text runs to the last line; only spaces may follow it there.
  const lineStart = window.lastIndexOf("\n") + 1;
  const end = endsInSpaces(window);
  if (end <= lineStart || last.lineEnd !== lineStarts(window).length - 1) return null;
  const line = window.slice(lineStart, end);
  const heading = node.type === "heading";
  const cell = node.type === "table";
  if (cell) {
    // A row that starts with a `|` has a cell after each bar but a last one: as many as the row has (none
    // past the header's count dropped, none empty added) only when the last cell ends the line. A cell's
    // text is trimmed of any white space, so none may end it.
    if (!/^[ \t]*\|/.test(line) || /\s$/.test(line) || cellBars(line) !== last.cells) return null;
  } else if (heading ? !HEADING_LINE.test(line) || line.endsWith("#") : !PLAIN_LINE_START.test(line)) {
    // A list's last line may also be its last item's first.
    if (heading || node.type === "paragraph" || !LIST_ITEM_LINE.test(line)) return null;
  }
  let wordStart = window.length;
  while (wordStart > lineStart && !" \t".includes(window[wordStart - 1]!)) wordStart -= 1;
  return {
    at,
    textEnd: windowStart + end,
    linkish: window.indexOf("]", at) >= 0,
    wordClean: !WORD_HINT.test(window.slice(wordStart)),
    heading,
    cell,
  };
}

/** Whether a piece is a chunk of a plain text longer than a block: a run of its own. */
function isChunk(piece: MarkdownPiece): boolean {
  return piece.kind === "flat" && piece.split !== undefined;
}

/** The run that starts at `at`: a chunk alone, else the pieces up to PIECE_RUN that no chunk breaks. */
function runAt(pieces: readonly MarkdownPiece[], at: number): MarkdownPiece[] {
  if (isChunk(pieces[at]!)) return [pieces[at]!];
  let end = at + 1;
  while (end < pieces.length && end - at < PIECE_RUN && !isChunk(pieces[end]!)) end += 1;
  return pieces.slice(at, end);
}

export interface MarkdownProgress {
  blocks: readonly MarkdownBlock[];
  /**
   * The same, as pieces in runs (see `runAt`): a run that did not change is the array handed over before.
   */
  runs: readonly (readonly MarkdownPiece[])[];
  /** Part of the text is still shown as plain text: call `advance` again on a later frame. */
  pending: boolean;
}

/**
 * The blocks of one growing text. `update` takes the whole text each time; when it extends the text
 * seen before, only the open block and what follows it are parsed again.
 */
export class IncrementalMarkdown {
  private text = "";
  private finished: MarkdownBlock[] = [];
  private finishedPieces: MarkdownPiece[] = [];
  /** The runs of the finished pieces that no piece to come changes, and the pieces they hold. */
  private frozenRuns: (readonly MarkdownPiece[])[] = [];
  private frozenTo = 0;
  /** The piece drawn for a node without a tail, so an unchanged node gives the same piece. */
  private pieceOf = new WeakMap<MarkdownNode, MarkdownPiece>();
  /** The pieces last made of each open plain text longer than a block, by its key (HELD: text not parsed yet). */
  private flatPiecesMade = new Map<string, MarkdownPiece[]>();
  /** Where the part that is not final begins. */
  private openStart = 0;
  /** Each "]:" that starts before this offset has been looked at (see `definitionAhead`). */
  private definitionFreeTo = 0;
  private open: MarkdownBlock[] = [];
  /** The open part is past a bound: plain text until a block boundary follows it. */
  private openFlat = false;
  private whole = false;
  private wholeAllowed = true;
  private done = true;
  private result: MarkdownProgress = { blocks: [], runs: [], pending: false };
  private appendPoint: AppendPoint | null = null;
  /** The open blocks of the last parse, with where their offsets count from and how much text there was. */
  private lastOpen: { base: number; known: number; nodes: TopLevelNode[] } | null = null;

  constructor(private readonly now: () => number = () => performance.now()) {}

  /** Whether the text handed over last is parsed to its end, drawn as `text`. */
  holds(text: string): boolean {
    return this.done && this.text === text;
  }

  update(text: string, budgetMs = Infinity): MarkdownProgress {
    if (text === this.text && this.done) return this.result;
    // A prefix test: V8 runs startsWith and lastIndexOf char by char (about 14 µs on a reply of 40,000
    // characters), while a cut of the same length is compared for equality as memory (under 2 µs).
    const known = this.text.length;
    if (text.length < known || text.slice(0, known) !== this.text) this.reset();
    else if (this.done && this.appendPlain(text)) return this.result;
    this.text = text;
    this.done = false;
    return this.advance(budgetMs);
  }

  /**
   * Takes a delta that only adds plain text to the open block's last text without parsing: the
   * text parsed before reads the same, and the delta reads as it stands. Answers whether it did.
   */
  private appendPlain(text: string): boolean {
    const point = this.appendPoint;
    const block = this.open.at(-1);
    if (!point || block?.kind !== "markdown" || text.length - this.openStart > MARKDOWN_BOUNDS.blockChars) return false;
    const delta = text.slice(this.text.length);
    if (NOT_PLAIN.test(delta) || NOT_PLAIN_BEFORE.includes(this.text.at(-1) ?? "*")) return false;
    if (point.linkish && delta.includes(")")) return false;
    if (point.heading && delta.includes("#")) return false;
    if (point.cell && /[^\S ]/.test(delta)) return false;
    if (!point.wordClean || ADDRESS_START.test(this.text.slice(-3) + delta)) return false;
    this.text = text;
    // A paragraph's trailing spaces are not drawn, but they are when text follows them.
    const tail = { at: point.at, text: text.slice(point.textEnd, endsInSpaces(text)) };
    this.open = [...this.open.slice(0, -1), { ...block, tail }];
    this.settle(true);
    return true;
  }

  /** Goes on parsing for about `budgetMs`; what is left shows as plain text meanwhile. */
  advance(budgetMs = Infinity): MarkdownProgress {
    if (this.done) return this.result;
    const deadline = this.now() + budgetMs;
    const text = this.text;
    this.appendPoint = null;
    if (this.wholeAllowed && !this.whole && this.definitionAhead()) {
      // A definition may change blocks already drawn: start again from the top.
      this.whole = true;
      this.lastOpen = null;
      this.clearFinished();
      this.openStart = 0;
      this.openFlat = false;
    }
    if (this.whole && text.length <= WHOLE_LIMIT && pastBounds(text) === null) {
      this.open = [{ kind: "markdown", key: "m0", tree: parseMarkdown(text), base: 0 }];
      return this.settle(true);
    }
    if (this.whole) {
      this.whole = false;
      this.wholeAllowed = false;
    }
    while (this.openStart < text.length) {
      const region = text.slice(this.openStart);
      const more = this.openFlat ? this.takeFlatUntilBoundary(region) : this.takeWindow(region);
      if (!more) break;
      if (this.now() > deadline) {
        this.open = this.unparsed(this.openStart, text.length);
        return this.settle(false);
      }
    }
    return this.settle(true);
  }

  /**
   * Whether a definition starts in the open part. Each call looks only at the text no call looked at before
   * (and the last line again, which may grow into one): a long reply is looked at once, not on every frame.
   */
  private definitionAhead(): boolean {
    const text = this.text;
    // Every definition holds "]:": only the lines that hold one are read.
    for (let at = text.indexOf("]:", Math.max(this.openStart, this.definitionFreeTo)); at >= 0;) {
      const end = text.indexOf("\n", at);
      if (DEFINITION.test(text.slice(lineStartOf(text, at), end < 0 ? text.length : end))) return true;
      at = end < 0 ? -1 : text.indexOf("]:", end);
    }
    // A "]:" may yet be made of the last character and the next.
    this.definitionFreeTo = Math.max(0, text.length - 1);
    return false;
  }

  private settle(done: boolean): MarkdownProgress {
    this.done = done;
    const finished = this.finishedPieces;
    // A run of finished pieces is final once it is full or a chunk follows it.
    while (this.frozenTo < finished.length) {
      const run = runAt(finished, this.frozenTo);
      if (!isChunk(run[0]!) && run.length < PIECE_RUN && this.frozenTo + run.length === finished.length) break;
      this.frozenRuns.push(run);
      this.frozenTo += run.length;
    }
    const runs = [...this.frozenRuns];
    const addRuns = (pieces: MarkdownPiece[]) => {
      for (let at = 0; at < pieces.length;) {
        const run = runAt(pieces, at);
        runs.push(run);
        at += run.length;
      }
    };
    let rest = finished.slice(this.frozenTo);
    for (const block of this.open) {
      if (block.kind === "flat" && block.held) {
        // Runs of its own, so that it may stand in while what follows it is drawn.
        addRuns(rest);
        addRuns(this.piecesOf(block));
        rest = [];
      } else for (const piece of this.piecesOf(block)) rest.push(piece);
    }
    addRuns(rest);
    for (const key of this.flatPiecesMade.keys()) {
      const stays = (block: MarkdownBlock) => (key === HELD ? block.kind === "flat" && block.held : block.key === key);
      if (!this.open.some(stays)) this.flatPiecesMade.delete(key);
    }
    // The view reads the runs; the blocks are built only when asked for. Finished blocks are only ever
    // added (a fresh start gives a new list), so the count taken now marks the blocks of this result.
    const finishedBlocks = this.finished;
    const count = finishedBlocks.length;
    const open = this.open;
    let blocks: readonly MarkdownBlock[] | null = null;
    this.result = {
      get blocks() {
        return (blocks ??= [...finishedBlocks.slice(0, count), ...open]);
      },
      runs,
      pending: !done,
    };
    return this.result;
  }

  private piecesOf(block: MarkdownBlock): MarkdownPiece[] {
    if (block.kind === "flat") {
      const from = Number(block.key.slice(1));
      if (block.text.length <= MARKDOWN_BOUNDS.blockChars) return [{ ...block, from, to: from + block.text.length }];
      return this.flatPieces(block, from);
    }
    const tail = block.tail && block.tail.text !== "" ? block.tail : null;
    return block.tree.children.map((node) => {
      // Footnotes gathered at the end have no line: they stand where the parsed text ends.
      const key = `${node.lines === null ? "e" : "n"}${block.base + node.start}`;
      const from = block.base + node.start;
      const to = block.base + node.end;
      if (tail && node.start === tail.at) return { kind: "node", key, node, tail: tail.text, from, to };
      const held = this.pieceOf.get(node);
      if (held && held.key === key) return held;
      const piece: MarkdownPiece = { kind: "node", key, node, tail: null, from, to };
      this.pieceOf.set(node, piece);
      return piece;
    });
  }

  /**
   * A plain text longer than a block, in chunks (see `flatChunkEnd`). The text of a block under the same key
   * only ever grows (or loses line ends at its end) while the parser lives, so each chunk made before whose
   * cut still lies within the text is kept as it was: a growing text makes only its last chunk anew.
   */
  private flatPieces(block: MarkdownBlock & { kind: "flat" }, from: number): MarkdownPiece[] {
    const cache = block.held ? HELD : block.key;
    const made = this.flatPiecesMade.get(cache) ?? [];
    const text = block.text;
    const pieces: MarkdownPiece[] = [];
    let start = 0;
    let kept = 0;
    if (block.held) {
      // Text not parsed yet starts where the parse has got to, further on each frame: the pieces made before
      // from there on are kept, after a piece of its own up to the first of them (a cut made before is a
      // place to cut still), so a frame does not cut megabytes anew.
      while (kept < made.length && made[kept]!.from <= from) kept += 1;
      const next = made[kept];
      if (next && next.from - from <= FLAT_CHUNK_CHARS && next.to - from + FLAT_CHUNK_CHARS < text.length) {
        start = next.from - from;
        pieces.push(this.flatPiece(block, from, 0, start));
      } else kept = made.length;
    }
    // The last piece made ran to the end of the text of its time; the others were cut within the text.
    for (const piece of made.slice(kept, -1)) {
      if (piece.from - from + FLAT_CHUNK_CHARS >= text.length) break;
      pieces.push(piece);
      start = piece.to - from;
    }
    // Chunks cut from the reply's text would hold on to it. New chunks that hold half of it or more (a long
    // reply come at once) may: the reply holds its text anyway, and a copy of megabytes costs a frame. Fewer
    // (the end of a growing text) are cut from one copy of their own.
    const first = start;
    const source = 2 * (text.length - start) >= this.text.length ? text : detached(text.slice(start));
    const offset = source === text ? 0 : first;
    while (start < text.length) {
      const end = flatChunkEnd(text, start);
      pieces.push(this.flatPiece(block, from, start, end, source.slice(start - offset, end - offset)));
      start = end;
    }
    this.flatPiecesMade.set(cache, pieces);
    return pieces;
  }

  /**
   * The chunk of a long plain text (starting at `from` in the whole text) from `start` to `end` in it: `text`,
   * a copy that holds on to no more than the chunks made with it.
   */
  private flatPiece(
    block: MarkdownBlock & { kind: "flat" },
    from: number,
    start: number,
    end: number,
    text = detached(block.text.slice(start, end)),
  ): MarkdownPiece {
    return {
      kind: "flat",
      key: start === 0 ? block.key : `${block.key}+${start}`,
      text,
      ...(block.held && { held: true }),
      split: start === 0 ? "first" : "next",
      from: from + start,
      to: from + end,
    };
  }

  private pushFinished(block: MarkdownBlock): void {
    this.finished.push(block);
    for (const piece of this.piecesOf(block)) this.finishedPieces.push(piece);
  }

  private clearFinished(): void {
    this.flatPiecesMade.clear();
    this.finished = [];
    this.finishedPieces = [];
    this.frozenRuns = [];
    this.frozenTo = 0;
  }

  private reset(): void {
    this.text = "";
    this.clearFinished();
    this.openStart = 0;
    this.definitionFreeTo = 0;
    this.open = [];
    this.openFlat = false;
    this.whole = false;
    this.wholeAllowed = true;
    this.appendPoint = null;
    this.lastOpen = null;
  }

  /**
   * Text the parse has not reached yet: its last lines as plain text (where a reader following the end
   * reads), and the rest before them held back as one piece.
   */
  private unparsed(start: number, end: number): MarkdownBlock[] {
    const cut = this.text.indexOf("\n", end - SHOWN_TAIL) + 1;
    if (end - start < 2 * SHOWN_TAIL || cut <= start || cut >= end) return [this.flat(start, end)];
    return [{ ...this.flat(start, cut), key: `h${start}`, held: true }, this.flat(cut, end)];
  }

  private flat(start: number, end: number): MarkdownBlock & { kind: "flat" } {
    while (end > start && this.text.charCodeAt(end - 1) === 0x0a) end -= 1;
    const text = this.text.slice(start, end);
    // A text longer than a block is drawn in pieces, each a copy of its own: copying megabytes once more
    // would only cost a frame.
    return { kind: "flat", key: `f${start}`, text: text.length > MARKDOWN_BOUNDS.blockChars ? text : detached(text) };
  }

  /** Answers whether more text follows the part taken (false: the rest is the open part). */
  private takeFlatUntilBoundary(region: string): boolean {
    const next = nextBoundary(region, 1);
    if (next < 0) {
      this.open = [this.flat(this.openStart, this.text.length)];
      return false;
    }
    this.pushFinished(this.flat(this.openStart, this.openStart + next));
    this.openStart += next;
    this.openFlat = false;
    this.open = [];
    return true;
  }

  private takeWindow(region: string): boolean {
    let end = region.length;
    if (region.length > PARSE_WINDOW) {
      const cut = nextBoundary(region, PARSE_WINDOW);
      if (cut > 0) end = cut;
    }
    const last = end === region.length;
    const bounds = pastBounds(region.slice(0, end));
    if (bounds) {
      // What precedes the stretch is parsed on its own; the stretch itself is plain text.
      if (bounds.start > 0) this.finish(parseMarkdown(detached(region.slice(0, bounds.start))).children);
      this.openStart += bounds.start;
      this.openFlat = true;
      return this.takeFlatUntilBoundary(region.slice(bounds.start));
    }
    // The parse's tokens are cut from the window and kept while their block is drawn.
    const window = detached(region.slice(0, end));
    const children = this.tableGrown(window) ?? parseMarkdown(window).children;
    if (!last) {
      // The window ends at a block boundary: all it holds is final.
      this.finish(children);
      this.openStart += window.length;
      this.open = [];
      return true;
    }
    const openAt = openFrom(window, children);
    if (openAt >= children.length) {
      this.open = [];
      return false;
    }
    // Blocks that closed with this delta keep what the last parse gave too, so their elements stay.
    const base = this.openStart;
    const all = this.keepUnchanged(base, children);
    const kept = all.slice(openAt);
    const lastStart = lineStartOf(window, span(kept[0]!).start);
    this.finish(all.slice(0, openAt));
    this.openStart += lastStart;
    if (span(kept.at(-1)!).end - lastStart > MARKDOWN_BOUNDS.blockChars) {
      this.openFlat = true;
      return this.takeFlatUntilBoundary(region.slice(lastStart));
    }
    this.lastOpen = { base, known: this.text.length, nodes: kept };
    this.appendPoint = appendPointOf(window, base, kept);
    const tail = this.appendPoint && { at: this.appendPoint.at, text: "" };
    this.open = [{ kind: "markdown", key: `m${this.openStart}`, tree: root(kept), base, ...(tail && { tail }) }];
    return false;
  }

  /**
   * The open block when it is a table the last parse gave from the same start: its rows but the last
   * are final (each body line is read on its own, and a line after them exists), so only the header,
   * the delimiter row and the lines from the last row on are parsed, and the rows before keep their
   * tokens. Null where that does not hold, for a whole parse.
   */
  private tableGrown(window: string): TopLevelNode[] | null {
    const last = this.lastOpen;
    const table = last?.nodes[0];
    if (!last || last.base !== this.openStart || last.nodes.length !== 1 || table?.type !== "table") return null;
    if (this.whole || !this.wholeAllowed || table.lines?.[0] !== 0) return null;
    const tokens = table.tokens;
    let row = tokens.length - 1;
    while (row > 0 && tokens[row]!.type !== "tr_open") row -= 1;
    // Counted from the table's first line: a table kept from a parse that counted from another start
    // has its tokens' lines counted from there.
    const rowLine = (tokens[row]!.map?.[0] ?? 0) - (tokens[0]!.map?.[0] ?? 0);
    // The last row must be a body row with a row before it, or there is nothing to keep.
    if (rowLine < 3) return null;
    const starts = lineStarts(window);
    // table_open, thead_open, tr_open, then th_open, inline, th_close for each column.
    const columns = (tokens.findIndex((token) => token.type === "tr_close") - 3) / 3;
    // The parser ends a table once it has filled in this many missing cells, counted over all its rows.
    if (columns * starts.length > TABLE_FILLED_CELLS) return null;
    const text = window.slice(0, starts[2]!) + window.slice(starts[rowLine]!);
    const parsed = nodesOf(PARSER.parse(text, {}), text);
    const grown = parsed[0];
    if (parsed.length !== 1 || grown?.type !== "table") return null;
    const from = grown.tokens.findIndex((token) => token.type === "tbody_open") + 1;
    if (from === 0 || grown.tokens[from]?.map?.[0] !== 2) return null;
    // The new rows' lines count from the last row's line; table and body span to the new end.
    const shift = rowLine - 2;
    const endLine = (grown.lines?.[1] ?? 0) + shift;
    const rows = grown.tokens.slice(from);
    for (const token of rows) if (token.map) token.map = [token.map[0] + shift, token.map[1] + shift];
    // The table's and the body's tokens are copied: the last parse's tree still holds the ones it had.
    const spanning = (token: Token, first: number): Token =>
      Object.assign(new ParsedToken(token.type, token.tag, token.nesting), token, { map: [first, endLine] });
    const body = tokens.findIndex((token) => token.type === "tbody_open");
    const merged = [
      spanning(tokens[0]!, 0),
      ...tokens.slice(1, body),
      spanning(tokens[body]!, 2),
      ...tokens.slice(body + 1, row),
    ];
    merged.push(...rows);
    const lines: [number, number] = [0, endLine];
    const at = (line: number) => starts[Math.min(line, starts.length - 1)]!;
    return [{ type: "table", tokens: merged, lines, start: 0, end: Math.max(0, at(endLine) - 1) }];
  }

  /**
   * The blocks of a parse, each one that the last parse gave alike kept as it was, so its elements are
   * not drawn again: same place, kind and end, and the text up to its end (line end included) was all
   * there then. A block the last parse counted from another start keeps its tokens under this parse's
   * offsets. Not where a definition or note may stand (parsed whole, or too long for it), which can
   * change blocks before it.
   */
  private keepUnchanged(base: number, children: TopLevelNode[]): TopLevelNode[] {
    const last = this.lastOpen;
    if (this.whole || !this.wholeAllowed || !last) return children;
    const known = last.known - base;
    const shift = base - last.base;
    return children.map((node) => {
      const old = last.nodes.find((before) => before.start === node.start + shift);
      const same =
        old && old.end === node.end + shift && old.type === node.type && old.lines !== null && node.end < known;
      if (!same) return node;
      return shift === 0 ? old : { ...node, tokens: old.tokens };
    });
  }

  /** Adds closed blocks, grouped, keyed by where they start in the text (offsets from `openStart`). */
  private finish(children: TopLevelNode[]): void {
    let group: TopLevelNode[] = [];
    let groupStart = 0;
    const push = () => {
      this.pushFinished({
        kind: "markdown",
        key: `m${this.openStart + groupStart}`,
        tree: root(group),
        base: this.openStart,
      });
      group = [];
    };
    for (const child of children) {
      const { start, end } = span(child);
      if (group.length === 0) groupStart = start;
      group.push(child);
      if (end - groupStart >= GROUP_CHARS) push();
    }
    if (group.length > 0) push();
  }
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}

/**
 * Latin letters, digits, punctuation and spaces, general and ideographic punctuation, kana, full-width forms
 * and the common ideographs: no character cluster goes on across two of them, so a cut between two needs no
 * look at the clusters around it.
 */
function plainCharacter(code: number): boolean {
  return (
    (code >= 0x20 && code < 0x300) ||
    (code >= 0x4e00 && code <= 0x9fff) ||
    (code >= 0x2010 && code <= 0x2027) ||
    (code >= 0x2030 && code <= 0x205e) ||
    (code >= 0x3000 && code <= 0x3029) ||
    (code >= 0x3030 && code <= 0x3096) ||
    (code >= 0x30a0 && code <= 0x30ff) ||
    (code >= 0xff01 && code <= 0xff9d)
  );
}

/**
 * Whether the character at `at` joins the one before it into one cluster: a mark, a joiner, an emoji modifier
 * or tag, a conjoining Hangul letter (see JOINING), or a pictograph after a joiner.
 */
function joinsAt(text: string, at: number): boolean {
  const code = text.charCodeAt(at);
  if (plainCharacter(code)) return false;
  const pair = isHighSurrogate(code);
  if (pair ? JOINING.test(text.slice(at, at + 2)) : joining()[code] === 1) return true;
  return text.charCodeAt(at - 1) === 0x200d && PICTOGRAPH.test(text.slice(at, pair ? at + 2 : at + 1));
}

/** The length of the character at `at`: two for a surrogate pair. */
function widthAt(text: string, at: number): number {
  return isHighSurrogate(text.charCodeAt(at)) && isLowSurrogate(text.charCodeAt(at + 1)) ? 2 : 1;
}

/** Where the run of joining characters (see joinsAt) that reaches `cut` starts, `start` at the earliest. */
function joiningFrom(text: string, start: number, cut: number): number {
  let at = cut;
  while (at > start) {
    const back = at - 2 >= start && widthAt(text, at - 2) === 2 ? 2 : 1;
    if (!joinsAt(text, at - back)) break;
    at -= back;
  }
  return at;
}

/** Where the run of joining characters (see joinsAt) from `from` on ends, looked at up to `limit`. */
function joiningTo(text: string, from: number, limit: number): number {
  let at = from;
  while (at < limit && at < text.length && joinsAt(text, at)) at += widthAt(text, at);
  return at;
}

/**
 * Where a piece from `start` within a long cluster ends (its joining characters going on from `from`):
 * `size` on, or where the cluster does.
 */
function clusterPieceEnd(text: string, start: number, from: number, size: number): number {
  const end = joiningTo(text, from, start + size);
  return end < start + size ? end : wholePairs(text, start, start + size);
}

/**
 * Characters that may join the one after them into one cluster, though it is no mark: a joiner (before a
 * pictograph), a carriage return (before a line feed), a Hangul leading consonant, the prepended signs of
 * some scripts, and any character past the basic plane (regional indicators pair up into flags).
 */
function bindsAfter(code: number): boolean {
  return (
    code === 0x200d ||
    code === 0x0d ||
    (code >= 0x1100 && code <= 0x115f) ||
    (code >= 0xa960 && code <= 0xa97f) ||
    (code >= 0x0600 && code <= 0x0605) ||
    code === 0x06dd ||
    code === 0x070f ||
    code === 0x0890 ||
    code === 0x0891 ||
    code === 0x08e2 ||
    code === 0x0d4e ||
    isLowSurrogate(code)
  );
}

/**
 * A cut at `cut` moved back to the start of the character cluster it falls in, never to `start` or before
 * it. A cluster that reaches back past what is looked at (a letter under dozens of marks) is cut, but never
 * between the two halves of a surrogate pair. Most cuts are settled by the characters around them; the rest
 * ask the text's clusters, which costs far more.
 */
function clusterCut(text: string, start: number, cut: number): number {
  if (plainCharacter(text.charCodeAt(cut - 1)) && plainCharacter(text.charCodeAt(cut))) return cut;
  // Back over the characters that join the one before them: where that ends, no character before may bind.
  let at = cut;
  while (at > start && at > cut - CLUSTER_REACH && (isLowSurrogate(text.charCodeAt(at)) || joinsAt(text, at))) at -= 1;
  if (at > start && !joinsAt(text, at) && !bindsAfter(text.charCodeAt(at - 1))) return at;
  const from = Math.max(start, cut - CLUSTER_REACH);
  const around = text.slice(from, cut + CLUSTER_REACH);
  let boundary = -1;
  // The first segment may begin inside a cluster: only the boundaries after it count.
  for (const { index } of GRAPHEMES.segment(around)) {
    if (from + index > cut) break;
    if (index > 0) boundary = from + index;
  }
  return boundary > start ? boundary : wholePairs(text, start, cut);
}

/** A cut at `cut` moved off the middle of a surrogate pair (a pair at a piece's very start stays whole in it). */
function wholePairs(text: string, start: number, cut: number): number {
  if (!isLowSurrogate(text.charCodeAt(cut)) || !isHighSurrogate(text.charCodeAt(cut - 1))) return cut;
  return cut - 1 > start ? cut - 1 : cut + 1;
}

/**
 * Where a piece of plain text that starts at `start` ends, at most `size` characters on: at the end of the
 * text when it is within `size`; else after the last line end within it, else after the last sentence end in
 * its second half, else after the last space there (no word is broken), else at `size`, moved back out of the
 * character cluster (an emoji sequence, a surrogate pair) the cut would fall in. WebKit shapes a cluster at a
 * cost that grows with the square of its length, so a cluster longer than CLUSTER_REACH (a letter under a
 * storm of marks) is a piece of its own from its letter on, cut every CLUSTER_PIECE characters; the pieces
 * draw as the cluster did. Depends only on the text within `size` of `start`, so the pieces of a growing text
 * but the last never change.
 */
export function flatPieceEnd(
  text: string,
  start: number,
  size = FLAT_PIECE_CHARS,
  clusterPiece = CLUSTER_PIECE,
): number {
  // Within a long cluster, a piece of its joining characters.
  const joined = joiningTo(text, start, start + clusterPiece);
  if (joined - start >= CLUSTER_REACH) return joined < start + clusterPiece ? joined : wholePairs(text, start, joined);
  if (text.length - start <= size) return text.length;
  const within = text.slice(start, start + size);
  const lineEnd = within.lastIndexOf("\n");
  if (lineEnd >= 0) return start + lineEnd + 1;
  const half = Math.floor(size / 2);
  const sentenceEnd = lastSentenceEnd(within, half);
  if (sentenceEnd > 0) return clusterCut(text, start, start + sentenceEnd);
  const space = within.lastIndexOf(" ");
  if (space >= half) return clusterCut(text, start, start + space + 1);
  const cut = start + size;
  const first = joiningFrom(text, start, cut);
  if (cut - first < CLUSTER_REACH || first === start) return clusterCut(text, start, cut);
  // A long cluster reaches the cut: the piece ends before its letter, or holds its letter and what follows.
  const letter = first - (first - 2 >= start && widthAt(text, first - 2) === 2 ? 2 : 1);
  return letter > start ? letter : clusterPieceEnd(text, start, first, clusterPiece);
}

/**
 * Where a chunk of a long plain text that starts at `start` ends: as a piece of FLAT_CHUNK_CHARS ends (see
 * `flatPieceEnd`), but within a long cluster at CLUSTER_CHUNK_CHARS (the view cuts its text nodes finer).
 */
export function flatChunkEnd(text: string, start: number): number {
  return flatPieceEnd(text, start, FLAT_CHUNK_CHARS, CLUSTER_CHUNK_CHARS);
}

/** The text nodes a chunk of a long plain text is drawn in (see `flatPieceEnd`). */
export function chunkPieces(text: string): string[] {
  const pieces: string[] = [];
  for (let start = 0; start < text.length;) {
    const end = flatPieceEnd(text, start);
    pieces.push(text.slice(start, end));
    start = end;
  }
  return pieces;
}

/** Where the last sentence end (see SENTENCE_END) that starts at `from` or later in `text` ends, or -1. */
function lastSentenceEnd(text: string, from: number): number {
  // Sentence ends never overlap: the last to start is the last a search from the start would find.
  for (let at = text.length - 1; at >= from; at -= 1) {
    if (!SENTENCE_MARKS.includes(text[at]!)) continue;
    SENTENCE_END_AT.lastIndex = at;
    const found = SENTENCE_END_AT.exec(text);
    if (found) return at + found[0].length;
  }
  return -1;
}

/** Characters a finished piece of a long growing text holds, about: it ends at the first safe place past this. */
export const TEXT_PIECE_CHARS = 8 * 1024;
// A piece ends after a space or a line end that a letter, digit or punctuation follows (no word, emoji or
// other cluster goes on across it, and no text is shaped across it), or between two ideographs.
const PIECE_END = /[ \n](?=[\p{L}\p{N}\p{P}])|\p{Script=Han}(?=\p{Script=Han})/gu;

/**
 * A long text that grows at its end, as finished pieces that never change once made and the tail after
 * them. WebKit shapes a text node's text again whenever it changes, so a frame that extends one growing
 * text node pays for all of it; drawn as pieces, a frame changes only the tail's node.
 */
export class TextPieces {
  private pieces: string[] = [];
  /** Where the finished pieces end. */
  private end = 0;

  constructor(private readonly pieceChars = TEXT_PIECE_CHARS) {}

  update(text: string): { pieces: readonly string[]; tail: string } {
    let at = 0;
    for (const piece of this.pieces) {
      if (text.slice(at, at + piece.length) !== piece) {
        this.pieces = [];
        this.end = 0;
        break;
      }
      at += piece.length;
    }
    const added = this.pieces.length;
    for (;;) {
      PIECE_END.lastIndex = this.end + this.pieceChars - 1;
      const found = PIECE_END.exec(text);
      // A piece is finished once text follows it.
      const cut = found ? found.index + found[0].length : text.length;
      if (cut >= text.length) break;
      this.pieces.push(detached(text.slice(this.end, cut)));
      this.end = cut;
    }
    if (this.pieces.length !== added) this.pieces = [...this.pieces];
    return { pieces: this.pieces, tail: text.slice(this.end) };
  }
}

/** The texts of the top-level blocks a parse of the whole text gives (what the incremental parse keeps apart). */
export function splitMarkdownBlocks(text: string): string[] {
  const children = parseMarkdown(text).children.filter((child) => child.lines !== null);
  return children.map((child, i) => {
    const start = lineStartOf(text, span(child).start);
    const next = children[i + 1];
    const end = next ? lineStartOf(text, span(next).start) : text.length;
    return text.slice(start, end);
  });
}
