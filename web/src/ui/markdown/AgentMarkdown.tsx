import { memo, useMemo, type AnchorHTMLAttributes, type ImgHTMLAttributes } from "react";
import ReactMarkdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";

import "./agentMarkdown.css";
import { splitMarkdownBlocks } from "./markdownBlocks";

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

const COMPONENTS: Components = { a: MarkdownLink, img: MarkdownImage };
const PLUGINS = [remarkGfm];

export interface AgentMarkdownProps {
  content: string;
  className?: string;
}

const MarkdownBlock = memo(function MarkdownBlock({ text }: { text: string }) {
  return (
    <ReactMarkdown remarkPlugins={PLUGINS} components={COMPONENTS}>
      {text}
    </ReactMarkdown>
  );
});

/** Agent text as GitHub-flavoured Markdown: no raw HTML, the default address filter. */
export const AgentMarkdown = memo(function AgentMarkdown({ content, className }: AgentMarkdownProps) {
  const blocks = useMemo(() => splitMarkdownBlocks(content), [content]);
  return (
    <div className={className ? `agent-markdown ${className}` : "agent-markdown"}>
      {blocks.map((block, i) => (
        <MarkdownBlock key={i} text={block} />
      ))}
    </div>
  );
});
