import {
  createElement,
  Fragment,
  memo,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type ReactNode,
} from "react";
import { flushSync } from "react-dom";
import type { Token } from "markdown-it";

import "./agentMarkdown.css";
import { BurstDrawing, RUNS_PER_FILL, guessedHeight, holdsLongText } from "./burstDrawing";
import {
  IncrementalMarkdown,
  TextPieces,
  chunkPieces,
  parseMarkdown,
  type MarkdownNode,
  type MarkdownPiece,
  type MarkdownRoot,
  type TextTail,
} from "./markdownBlocks";

/** Only absolute web addresses leave the page (the shell opens them in the default browser). */
export function isWebAddress(href: string | undefined): boolean {
  if (!href) return false;
  try {
    const url = new URL(href);
    return (
      (url.protocol === "http:" || url.protocol === "https:") && href.trim().toLowerCase().startsWith(url.protocol)
    );
  } catch {
    return false;
  }
}

// A relative link would navigate window "main" inside the app origin and drop everything in memory, so
// it is shown as its text. Footnote references stay in-page jumps.
function link(key: number, href: string, title: string | null, children: ReactNode[]): ReactNode {
  if (isWebAddress(href)) {
    return (
      <a key={key} href={href} title={title ?? undefined} target="_blank" rel="noopener noreferrer">
        {children}
      </a>
    );
  }
  return (
    <span key={key} className="agent-markdown-link-text">
      {children}
    </span>
  );
}

/** Addresses found in plain text are links only as GitHub finds them: a scheme, "www." or a mail address. */
const FOUND_ADDRESS = /^(?:[a-z][a-z0-9+.-]*:|www\.)|@/i;

function footnoteId(token: Token): string {
  const meta = token.meta as { id: number; label?: string };
  return (meta.label ?? String(meta.id + 1)).toLowerCase();
}

function plainText(tokens: readonly Token[]): string {
  return tokens.map((token) => (token.children ? plainText(token.children) : token.content)).join("");
}

/** The attributes markdown-it gives an element (table cells' alignment, a list's start). */
function attributes(token: Token, key: number): Record<string, unknown> {
  const props: Record<string, unknown> = { key };
  for (const [name, value] of token.attrs ?? []) {
    if (name === "style") {
      const align = /text-align:\s*(\w+)/.exec(String(value));
      if (align) props.style = { textAlign: align[1] } as CSSProperties;
    } else if (name === "start") props.start = Number(value);
  }
  return props;
}

/** Where a task item's box is: the first text of its first paragraph starts "[ ] " or "[x] ". */
const TASK = /^\[([ xX])\](?=[ \t]|$)/;

function taskOf(tokens: readonly Token[], from: number): { checked: boolean; text: Token } | null {
  // list_item_open, then the paragraph
  return taskIn(tokens, from + 1);
}

/** The task box a paragraph opened at `at` starts with (paragraph_open, inline). */
function taskIn(tokens: readonly Token[], at: number): { checked: boolean; text: Token } | null {
  const inline = tokens[at + 1];
  if (tokens[at]?.type !== "paragraph_open" || inline?.type !== "inline") return null;
  const text = inline.children?.[0];
  if (text?.type !== "text") return null;
  const match = TASK.exec(text.content);
  return match && { checked: match[1] !== " ", text };
}

function sameAttrs(a: Token["attrs"], b: Token["attrs"]): boolean {
  if (a === b) return true;
  if (a === null || b === null || a.length !== b.length) return false;
  return a.every(([name, value], i) => name === b[i]![0] && value === b[i]![1]);
}

/** Footnote tokens carry their number and label here; other tokens carry none. */
function sameMeta(a: Token["meta"], b: Token["meta"]): boolean {
  if (a === b) return true;
  if (a === null || b === null) return false;
  const names = Object.keys(a);
  return names.length === Object.keys(b).length && names.every((name) => Object.is(a[name], b[name]));
}

/** Whether two token lists draw the same: every field the renderer reads, inline children included. */
function sameTokens(a: readonly Token[] | null, b: readonly Token[] | null): boolean {
  if (a === b) return true;
  if (a === null || b === null || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i += 1) {
    const x = a[i]!;
    const y = b[i]!;
    if (x === y) continue;
    const same =
      x.type === y.type &&
      x.tag === y.tag &&
      x.nesting === y.nesting &&
      x.content === y.content &&
      x.markup === y.markup &&
      x.info === y.info &&
      x.hidden === y.hidden &&
      sameAttrs(x.attrs, y.attrs) &&
      sameMeta(x.meta, y.meta) &&
      sameTokens(x.children, y.children);
    if (!same) return false;
  }
  return true;
}

interface RenderState {
  /** The first text of a task item, drawn without its box's marks. */
  taskText: Token | null;
}

/** The end (exclusive) of the element a token opens at `from`. */
function closeOf(tokens: readonly Token[], from: number): number {
  let depth = 0;
  for (let i = from; i < tokens.length; i += 1) {
    depth += tokens[i]!.nesting;
    if (depth === 0) return i + 1;
  }
  return tokens.length;
}

function inlineNodes(tokens: readonly Token[], state: RenderState): ReactNode[] {
  const out: ReactNode[] = [];
  let i = 0;
  while (i < tokens.length) {
    const token = tokens[i]!;
    const key = i;
    if (token.nesting === 1) {
      const end = closeOf(tokens, i);
      const children = inlineNodes(tokens.slice(i + 1, end - 1), state);
      if (token.type === "link_open") {
        const href = token.attrGet("href") ?? "";
        if (token.markup === "linkify" && !FOUND_ADDRESS.test(plainText(tokens.slice(i + 1, end - 1)))) {
          out.push(<Fragment key={key}>{children}</Fragment>);
        } else out.push(link(key, String(href), token.attrGet("title") as string | null, children));
      } else if (token.type === "s_open") out.push(<del key={key}>{children}</del>);
      else out.push(createElement(token.tag, { key }, ...children));
      i = end;
      continue;
    }
    switch (token.type) {
      case "text":
        out.push(token === state.taskText ? token.content.replace(TASK, "") : token.content);
        break;
      case "softbreak":
        out.push("\n");
        break;
      case "hardbreak":
        out.push(<br key={key} />, "\n");
        break;
      case "code_inline":
        out.push(<code key={key}>{token.content}</code>);
        break;
      case "image": {
        // Images from elsewhere are not fetched; their alternative text stands in.
        const alt = plainText(token.children ?? []);
        if (alt)
          out.push(
            <span key={key} className="agent-markdown-image-text">
              {alt}
            </span>,
          );
        break;
      }
      case "footnote_ref": {
        const id = footnoteId(token);
        const meta = token.meta as { id: number; subId: number };
        out.push(
          <sup key={key}>
            <a
              id={`user-content-fnref-${id}${meta.subId > 0 ? `-${meta.subId + 1}` : ""}`}
              data-footnote-ref="true"
              aria-describedby="footnote-label"
              href={`#user-content-fn-${id}`}
            >
              {meta.id + 1}
            </a>
          </sup>,
        );
        break;
      }
      default:
        // Raw HTML and whatever else is text as written.
        out.push(token.content);
    }
    i += 1;
  }
  return out;
}

/**
 * Block elements, with the line break a page's HTML puts between them; `tail` is text that follows the
 * last text of the last block (a paragraph's, a heading's, or one within a list's last item or a
 * table's last cell).
 */
function blockNodes(tokens: readonly Token[], state: RenderState, tail: string | null = null): ReactNode[] {
  const out: ReactNode[] = [];
  let i = 0;
  while (i < tokens.length) {
    const token = tokens[i]!;
    const key = i;
    if (out.length > 0) out.push("\n");
    if (token.nesting !== 1) {
      out.push(leafBlock(token, key, state));
      i += 1;
      continue;
    }
    const end = closeOf(tokens, i);
    const inner = tokens.slice(i + 1, end - 1);
    const ownTail = end === tokens.length ? tail : null;
    if (token.type === "paragraph_open") {
      const inline = inlineNodes(inner[0]?.children ?? [], state);
      if (ownTail !== null) inline.push(<GrowingText key="tail" text={ownTail} />);
      // Footnotes end their last paragraph with the way back to the reference.
      for (let at = 1; at < inner.length; at += 1) inline.push(leafBlock(inner[at]!, -at, state));
      // A tight list's paragraphs show their text only.
      out.push(token.hidden ? <Fragment key={key}>{inline}</Fragment> : <p key={key}>{inline}</p>);
    } else if (token.type === "heading_open") {
      const inline = inlineNodes(inner[0]?.children ?? [], state);
      if (ownTail !== null) inline.push(<GrowingText key="tail" text={ownTail} />);
      out.push(createElement(token.tag, { key }, ...inline));
    } else if (token.type === "list_item_open") {
      const task = taskOf(tokens, i);
      const children = childBlocks(inner, ownTail, task !== null);
      // Blocks other than a tight paragraph stand on lines of their own.
      const tight = (at: Token | undefined) => at?.type.startsWith("paragraph") === true && at.hidden;
      const box = task && <input key="box" type="checkbox" disabled checked={task.checked} />;
      out.push(
        <li key={key} className={task ? "task-list-item" : undefined}>
          {box}
          {inner.length > 0 && !tight(inner[0]) && "\n"}
          {children}
          {inner.length > 0 && !tight(inner.at(-1)) && "\n"}
        </li>,
      );
    } else if (token.type === "bullet_list_open" || token.type === "ordered_list_open") {
      const tasks = inner.some(
        (item, at) => item.type === "list_item_open" && item.level === token.level + 1 && taskOf(inner, at),
      );
      const props = { ...attributes(token, key), className: tasks ? "contains-task-list" : undefined };
      out.push(createElement(token.tag, props, "\n", ...childBlocks(inner, ownTail), "\n"));
    } else if (token.type === "footnote_block_open") {
      out.push(
        <section key={key} data-footnotes="true" className="footnotes">
          <h2 className="sr-only" id="footnote-label">
            Footnotes
          </h2>
          {"\n"}
          <ol>
            {"\n"}
            {blockNodes(inner, state)}
            {"\n"}
          </ol>
          {"\n"}
        </section>,
      );
    } else if (token.type === "footnote_open") {
      out.push(
        <li key={key} id={`user-content-fn-${footnoteId(token)}`}>
          {"\n"}
          {blockNodes(inner, state)}
          {"\n"}
        </li>,
      );
    } else if (token.type === "thead_open" || token.type === "tbody_open") {
      const rows = childBlocks(inner, ownTail).filter((n) => n !== "\n");
      out.push(createElement(token.tag, attributes(token, key), ...rows));
    } else if (token.type === "table_open" || token.type === "tr_open") {
      const parts = blockNodes(inner, state, ownTail).filter((n) => n !== "\n");
      out.push(createElement(token.tag, attributes(token, key), ...parts));
    } else if (token.type === "th_open" || token.type === "td_open") {
      const inline = inlineNodes(inner[0]?.children ?? [], state);
      if (ownTail !== null) inline.push(<GrowingText key="tail" text={ownTail} />);
      out.push(createElement(token.tag, attributes(token, key), ...inline));
    } else {
      const children = childBlocks(inner, null);
      out.push(createElement(token.tag, { key }, "\n", ...children, "\n"));
    }
    i = end;
  }
  return out;
}

/**
 * The blocks inside a list, an item, a quote or a table's head or body, each drawn on its own and kept
 * while its tokens read the same, so a delta that changes the last row or item draws only that one.
 * `firstTask`: the first block is a task item's paragraph, drawn without its box's marks.
 */
function childBlocks(tokens: readonly Token[], tail: string | null, firstTask = false): ReactNode[] {
  const out: ReactNode[] = [];
  let i = 0;
  while (i < tokens.length) {
    const end = tokens[i]!.nesting === 1 ? closeOf(tokens, i) : i + 1;
    if (out.length > 0) out.push("\n");
    out.push(
      <BlockView
        key={out.length}
        tokens={tokens.slice(i, end)}
        tail={end === tokens.length ? tail : null}
        task={firstTask && i === 0}
      />,
    );
    i = end;
  }
  return out;
}

interface BlockViewProps {
  tokens: readonly Token[];
  tail: string | null;
  task: boolean;
}

// Compared by what the tokens say rather than by identity: each parse of the open block gives new
// tokens, also for the rows and items it did not change.
const BlockView = memo(
  function BlockView({ tokens, tail, task }: BlockViewProps) {
    return blockNodes(tokens, { taskText: task ? (taskIn(tokens, 0)?.text ?? null) : null }, tail);
  },
  (a, b) => a.tail === b.tail && a.task === b.task && sameTokens(a.tokens, b.tokens),
);

function leafBlock(token: Token, key: number, state: RenderState): ReactNode {
  switch (token.type) {
    case "fence":
    case "code_block": {
      const language = token.info.trim().split(/\s+/)[0];
      return (
        <pre key={key}>
          <code className={language ? `language-${language}` : undefined}>{token.content}</code>
        </pre>
      );
    }
    case "hr":
      return <hr key={key} />;
    case "inline":
      return <Fragment key={key}>{inlineNodes(token.children ?? [], state)}</Fragment>;
    case "footnote_anchor": {
      const id = footnoteId(token);
      const meta = token.meta as { id: number; subId: number };
      const n = meta.subId > 0 ? `-${meta.subId + 1}` : "";
      return (
        <Fragment key={key}>
          {" "}
          <a
            data-footnote-backref=""
            aria-label={`Back to reference ${meta.id + 1}`}
            className="data-footnote-backref"
            href={`#user-content-fnref-${id}${n}`}
          >
            ↩{meta.subId > 0 ? <sup>{meta.subId + 1}</sup> : null}
          </a>
        </Fragment>
      );
    }
    default:
      // Raw HTML is shown as the text it is.
      return token.content.replace(/\n+$/, "");
  }
}

const TextPiece = memo(function TextPiece({ text }: { text: string }) {
  return text;
});

/**
 * A chunk of a plain text longer than a block, in text nodes (see `chunkPieces`): a growing chunk changes only
 * its last node, and a long character cluster is shaped in short pieces.
 */
const ChunkText = memo(function ChunkText({ text }: { text: string }) {
  return chunkPieces(text).map((piece, i) => <TextPiece key={i} text={piece} />);
});

/**
 * Text that grows at its end, in text nodes of its own: finished pieces that keep their nodes, and the
 * tail, so a frame hands WebKit only the tail's text to shape again. The pieces stay inline in the same
 * element: lines break and text copies as one text.
 */
function GrowingText({ text }: { text: string }) {
  const pieces = useRef<TextPieces | null>(null);
  pieces.current ??= new TextPieces();
  const { pieces: finished, tail } = pieces.current.update(text);
  return (
    <>
      {finished.map((piece, i) => (
        <TextPiece key={i} text={piece} />
      ))}
      {tail}
    </>
  );
}

/** Time one render may spend parsing a long text that arrived at once; the rest follows on later frames. */
const PARSE_BUDGET_MS = 40;

export interface AgentMarkdownProps {
  content: string;
  className?: string;
}

// One top-level block; a plain delta re-renders only the block its tail belongs to.
// Drawn from the node's tokens alone: a node kept from the last parse under new offsets is not drawn again.
const MarkdownNodeView = memo(
  function MarkdownNodeView({ node, tail }: { node: MarkdownNode; tail: string | null }) {
    return blockNodes(node.tokens, { taskText: null }, tail);
  },
  (a, b) => a.node.tokens === b.node.tokens && a.tail === b.tail,
);

const MarkdownTree = memo(function MarkdownTree({ tree, tail }: { tree: MarkdownRoot; tail: TextTail | null }) {
  return tree.children.map((node, i) => {
    const own = tail !== null && tail.text !== "" && node.start === tail.at;
    return (
      <Fragment key={i}>
        {i > 0 && "\n"}
        <MarkdownNodeView node={node} tail={own ? tail.text : null} />
      </Fragment>
    );
  });
});

/** Markdown parsed whole and drawn as the streaming view draws it. */
export function WholeMarkdown({ content }: { content: string }) {
  return (
    <div className="agent-markdown">
      <MarkdownTree tree={parseMarkdown(content)} tail={null} />
    </div>
  );
}

// A long reply drawn anew (its row drawn again when its run ends, say) takes the parse it had, rather than
// parsing it again within one frame's budget and showing the rest as plain text for a frame.
const RECENT_PARSERS = 8;
const RECENT_MIN_CHARS = 8 * 1024;
const recentParsers: IncrementalMarkdown[] = [];

function recentParser(content: string): IncrementalMarkdown | null {
  if (content.length < RECENT_MIN_CHARS) return null;
  return recentParsers.find((parser) => parser.holds(content)) ?? null;
}

function rememberParser(parser: IncrementalMarkdown): void {
  const at = recentParsers.indexOf(parser);
  if (at === 0) return;
  if (at > 0) recentParsers.splice(at, 1);
  recentParsers.unshift(parser);
  recentParsers.length = Math.min(recentParsers.length, RECENT_PARSERS);
}

/** The pieces of a text that may grow between renders; a text too long for one frame goes on in the next. */
function useMarkdownRuns(content: string): readonly (readonly MarkdownPiece[])[] {
  const parser = useRef<IncrementalMarkdown | null>(null);
  parser.current ??= recentParser(content) ?? new IncrementalMarkdown();
  const [, setFrame] = useState(0);
  const progress = parser.current.update(content, PARSE_BUDGET_MS);
  if (!progress.pending && content.length >= RECENT_MIN_CHARS) rememberParser(parser.current);
  useEffect(() => {
    if (!progress.pending) return;
    const frame = requestAnimationFrame(() => {
      parser.current?.advance(PARSE_BUDGET_MS);
      setFrame((n) => n + 1);
    });
    return () => cancelAnimationFrame(frame);
  }, [progress]);
  return progress.runs;
}

function sameItems<T>(a: readonly T[], b: readonly T[]): boolean {
  return a === b || (a.length === b.length && a.every((item, i) => item === b[i]));
}

/**
 * Which runs stand in for now (see BurstDrawing); later tasks draw them a few at a time, each after a
 * painted frame and behind whatever the page has waiting (the stream's next read, its frame).
 */
function useBurstDrawing(runs: readonly (readonly MarkdownPiece[])[]): ReadonlySet<number> {
  const drawing = useRef<BurstDrawing | null>(null);
  drawing.current ??= new BurstDrawing();
  const [, setFilled] = useState(0);
  const fill = useRef<{ frame: number; timer: number } | null>(null);
  const standing = drawing.current.plan(runs);
  useLayoutEffect(() => {
    const current = drawing.current!;
    current.drawn(runs, standing);
    if (current.waiting === 0 || fill.current) return;
    const scheduled = { frame: 0, timer: 0 };
    scheduled.frame = requestAnimationFrame(() => {
      scheduled.timer = window.setTimeout(() => {
        fill.current = null;
        current.release(RUNS_PER_FILL);
        flushSync(() => setFilled((n) => n + 1));
      });
    });
    fill.current = scheduled;
  });
  useEffect(
    () => () => {
      if (!fill.current) return;
      cancelAnimationFrame(fill.current.frame);
      clearTimeout(fill.current.timer);
      fill.current = null;
    },
    [],
  );
  return standing;
}

interface PieceRunProps {
  pieces: readonly MarkdownPiece[];
  /** Whether the run is the reply's first. */
  first: boolean;
}

/** The class of a block standing in for runs of a reply not drawn yet. */
export const STAND_IN_CLASS = "agent-markdown-stand-in";
/**
 * The class of each paragraph a plain text longer than a block is drawn in: one of its chunks, a line wide,
 * reading on from the paragraph before it.
 */
export const FLAT_PIECE_CLASS = "agent-markdown-flat-piece";

/** The class of such a paragraph whose text reads the same with its white space collapsed. */
export const COLLAPSIBLE_CLASS = "agent-markdown-flat-collapsible";

/**
 * White space that collapsing would change (or leave out of a copy): a line end, a tab, a carriage return or form
 * feed, two spaces in a row, or a space at the text's start or end.
 */
const SPACES_AS_WRITTEN = /[\t\n\r\f]| {2}|^ | $/;

function chunkClass(text: string): string {
  const classes = `agent-markdown-flat ${FLAT_PIECE_CLASS}`;
  return SPACES_AS_WRITTEN.test(text) ? classes : `${classes} ${COLLAPSIBLE_CLASS}`;
}

/** The class of the box that holds a run of blocks. */
export const RUN_CLASS = "agent-markdown-run";

/** The class of a reply that holds such paragraphs: they take its width, which it sets for them. */
export const LONG_TEXT_CLASS = "agent-markdown-long-text";

// A piece is keyed by where it starts, so a block keeps its elements as it passes from open to finished;
// a delta re-renders the last run, and there only the blocks that changed.
/** Runs not drawn yet, one after the other: a block of about the height they will take stands in. */
const StandIn = memo(
  function StandIn({ runs }: { runs: readonly (readonly MarkdownPiece[])[] }) {
    // Where its text stands in the reply, for whoever checks that nothing drawn went back behind one.
    const [first, last] = [runs[0]![0]!, runs.at(-1)!.at(-1)!];
    const height = runs.reduce((sum, run) => sum + guessedHeight(run), 0);
    return (
      <div className={STAND_IN_CLASS} aria-hidden="true" data-from={first.from} data-to={last.to} style={{ height }} />
    );
  },
  (a, b) => sameItems(a.runs, b.runs),
);

const PieceRun = memo(
  function PieceRun({ pieces, first }: PieceRunProps) {
    const out = pieces.map((piece, i) => {
      // The line break a whole parse puts between top-level blocks (it shows between raw HTML texts); none
      // before a chunk of a long plain text that reads on (and copies) as one text with the chunk before.
      const apart = !(first && i === 0) && !(piece.kind === "flat" && piece.split === "next") && "\n";
      return (
        <Fragment key={piece.key}>
          {apart}
          {piece.kind === "node" ? (
            <MarkdownNodeView node={piece.node} tail={piece.tail} />
          ) : piece.split ? (
            // A chunk (a run of its own) is a paragraph laid out on its own.
            <p className={chunkClass(piece.text)}>
              <ChunkText text={piece.text} />
            </p>
          ) : (
            <p className="agent-markdown-flat">
              <GrowingText text={piece.text} />
            </p>
          )}
        </Fragment>
      );
    });
    // A run of blocks is one box, so a stand-in above it that changes its height moves one box, not each of
    // its blocks. A long text's chunks stay inline in the reply's own lines: they copy as one text.
    return holdsLongText(pieces) ? out : <div className={RUN_CLASS}>{out}</div>;
  },
  (a, b) => a.first === b.first && sameItems(a.pieces, b.pieces),
);

/** Runs are drawn in shelves of this many, so a delta passes over a few shelves, not every run. */
const SHELF_RUNS = 32;

interface RunShelfProps {
  runs: readonly (readonly MarkdownPiece[])[];
  from: number;
  /** Which of the shelf's runs stand in, a "1" for each (empty when none does). */
  standing: string;
}

const RunShelf = memo(
  function RunShelf({ runs, from, standing }: RunShelfProps) {
    const out: ReactNode[] = [];
    for (let i = 0; i < runs.length;) {
      if (standing[i] !== "1") {
        out.push(<PieceRun key={i} pieces={runs[i]!} first={from + i === 0} />);
        i += 1;
        continue;
      }
      // The runs standing in one after the other stand in as one.
      let end = i + 1;
      while (standing[end] === "1") end += 1;
      out.push(<StandIn key={`s${i}`} runs={runs.slice(i, end)} />);
      i = end;
    }
    return out;
  },
  (a, b) => a.from === b.from && a.standing === b.standing && sameItems(a.runs, b.runs),
);

function shelfStanding(standing: ReadonlySet<number>, from: number, count: number): string {
  if (standing.size === 0) return "";
  let marks = "";
  for (let at = from; at < from + count; at += 1) marks += standing.has(at) ? "1" : "0";
  return marks.includes("1") ? marks : "";
}

/** Agent text as GitHub-flavoured Markdown: no raw HTML, the default address filter. */
export const AgentMarkdown = memo(function AgentMarkdown({ content, className }: AgentMarkdownProps) {
  const runs = useMarkdownRuns(content);
  const standing = useBurstDrawing(runs);
  const shelves: number[] = [];
  for (let from = 0; from < runs.length; from += SHELF_RUNS) shelves.push(from);
  const classes = ["agent-markdown", runs.some(holdsLongText) && LONG_TEXT_CLASS, className].filter(Boolean);
  return (
    <div className={classes.join(" ")}>
      {shelves.map((from) => {
        const shelf = runs.slice(from, from + SHELF_RUNS);
        return <RunShelf key={from} from={from} runs={shelf} standing={shelfStanding(standing, from, shelf.length)} />;
      })}
    </div>
  );
});
