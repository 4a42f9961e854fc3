import {
  createContext,
  Fragment,
  memo,
  useContext,
  useEffect,
  useRef,
  useState,
  type AnchorHTMLAttributes,
  type HTMLAttributes,
  type ImgHTMLAttributes,
} from "react";
import ReactMarkdown, { type Components, type ExtraProps } from "react-markdown";

import "./agentMarkdown.css";
import { IncrementalMarkdown, type MarkdownBlock, type MarkdownRoot, type TextTail } from "./markdownBlocks";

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
// it is shown as its text. GFM footnote references stay in-page jumps.
function MarkdownLink({
  href,
  children,
  node: _node,
  ...rest
}: AnchorHTMLAttributes<HTMLAnchorElement> & { node?: unknown }) {
  if (isWebAddress(href)) {
    return (
      <a {...rest} href={href} target="_blank" rel="noopener noreferrer">
        {children}
      </a>
    );
  }
  if (href?.startsWith("#user-content-fn")) {
    return (
      <a {...rest} href={href}>
        {children}
      </a>
    );
  }
  return <span className="agent-markdown-link-text">{children}</span>;
}

// Images from elsewhere are not fetched; their alternative text stands in.
function MarkdownImage({ alt }: ImgHTMLAttributes<HTMLImageElement> & { node?: unknown }) {
  return alt ? <span className="agent-markdown-image-text">{alt}</span> : null;
}

/** Links and images as agent text may show them. */
export const AGENT_MARKDOWN_COMPONENTS: Components = { a: MarkdownLink, img: MarkdownImage };

/** Hands react-markdown a tree parsed already (by the same remark-gfm parser), so a block is parsed once. */
function parsedTree(this: { parser: unknown }, tree: MarkdownRoot) {
  this.parser = () => tree;
}

/** Time one render may spend parsing a long text that arrived at once; the rest follows on later frames. */
const PARSE_BUDGET_MS = 40;

export interface AgentMarkdownProps {
  content: string;
  className?: string;
}

/** Plain text a stream appended to the open block since it was parsed. */
const TailContext = createContext<TextTail | null>(null);

// Paragraphs: the one a tail belongs to draws it after its parsed text, so a plain delta re-renders that
// paragraph only.
function TailParagraph({ node, children, ...rest }: HTMLAttributes<HTMLParagraphElement> & ExtraProps) {
  const tail = useContext(TailContext);
  const own = tail !== null && tail.text !== "" && node?.position?.start.offset === tail.at;
  return (
    <p {...rest}>
      {children}
      {own ? tail.text : null}
    </p>
  );
}

const BLOCK_COMPONENTS: Components = { ...AGENT_MARKDOWN_COMPONENTS, p: TailParagraph };

const MarkdownTree = memo(function MarkdownTree({ tree }: { tree: MarkdownRoot }) {
  return (
    <ReactMarkdown remarkPlugins={[[parsedTree, tree]]} components={BLOCK_COMPONENTS}>
      {""}
    </ReactMarkdown>
  );
});

const MarkdownBlockView = memo(function MarkdownBlockView({ block }: { block: MarkdownBlock }) {
  if (block.kind === "flat") return <p className="agent-markdown-flat">{block.text}</p>;
  return (
    <TailContext.Provider value={block.tail ?? null}>
      <MarkdownTree tree={block.tree} />
    </TailContext.Provider>
  );
});

/** The blocks of a text that may grow between renders; a text too long for one frame goes on in the next. */
function useMarkdownBlocks(content: string): readonly MarkdownBlock[] {
  const parser = useRef<IncrementalMarkdown | null>(null);
  parser.current ??= new IncrementalMarkdown();
  const [, setFrame] = useState(0);
  const progress = parser.current.update(content, PARSE_BUDGET_MS);
  useEffect(() => {
    if (!progress.pending) return;
    const frame = requestAnimationFrame(() => {
      parser.current?.advance(PARSE_BUDGET_MS);
      setFrame((n) => n + 1);
    });
    return () => cancelAnimationFrame(frame);
  }, [progress]);
  return progress.blocks;
}

/** Blocks are reconciled in runs of this many: a delta passes over the runs, and into the last one only. */
const RUN_BLOCKS = 32;

interface BlockRunProps {
  blocks: readonly MarkdownBlock[];
  /** Index of the run's first block in the reply. */
  from: number;
}

function sameRun(a: BlockRunProps, b: BlockRunProps): boolean {
  return (
    a.from === b.from && a.blocks.length === b.blocks.length && a.blocks.every((block, i) => block === b.blocks[i])
  );
}

const BlockRun = memo(function BlockRun({ blocks, from }: BlockRunProps) {
  return blocks.map((block, i) => (
    // The line break a whole parse puts between top-level blocks (it shows between raw HTML texts).
    <Fragment key={block.key}>
      {from + i > 0 && "\n"}
      <MarkdownBlockView block={block} />
    </Fragment>
  ));
}, sameRun);

/** Agent text as GitHub-flavoured Markdown: no raw HTML, the default address filter. */
export const AgentMarkdown = memo(function AgentMarkdown({ content, className }: AgentMarkdownProps) {
  const blocks = useMarkdownBlocks(content);
  const runs: number[] = [];
  for (let from = 0; from < blocks.length; from += RUN_BLOCKS) runs.push(from);
  return (
    <div className={className ? `agent-markdown ${className}` : "agent-markdown"}>
      {runs.map((from) => (
        <BlockRun key={from} from={from} blocks={blocks.slice(from, from + RUN_BLOCKS)} />
      ))}
    </div>
  );
});
