import { useRef, type ReactNode } from "react";

import { AgentMarkdown } from "../ui/markdown/AgentMarkdown";
import { usePreviewZoom } from "./usePreviewZoom";
import { ZoomControls } from "./ZoomControls";

const BASE_FONT_PX = 14;

/** Plain text or Markdown; the zoom acts as the font size, and "fit" is 100 %. */
export function TextReader({ text, markdown }: { text: string; markdown: boolean }) {
  const zoom = usePreviewZoom(100);
  const viewport = useRef<HTMLDivElement>(null);
  let body: ReactNode;
  if (text === "") body = <p className="agent-file-preview-empty">此文件为空。</p>;
  else if (markdown) body = <AgentMarkdown content={text} />;
  else body = <pre className="agent-file-preview-text">{text}</pre>;
  return (
    <section className="agent-file-preview-reader" aria-label="文本阅读">
      <div className="agent-file-preview-toolbar">
        <ZoomControls zoom={zoom} forText />
      </div>
      <div
        ref={viewport}
        className="agent-file-preview-viewport"
        style={{ fontSize: `${(BASE_FONT_PX * zoom.percent) / 100}px` }}
      >
        {body}
      </div>
    </section>
  );
}
