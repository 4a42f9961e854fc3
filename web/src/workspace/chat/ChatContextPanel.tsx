// The panel right of the chat: a shown file's preview, else the paper's panel, each behind its resize handle.
import type { ReactNode } from "react";

import type { DesktopLayout } from "../../lib/preferences/layoutPreference";
import { FilePreviewPanel, type FilePreviewPanelProps } from "../../preview/FilePreviewPanel";
import { ResizeHandle } from "../../ui/layout/ResizeHandle";
import type { WidthBounds } from "../../ui/layout/widthBounds";

export interface ChatContextPanelProps {
  /** The shown file, with what its reader needs; it takes the panel's place of the paper's. */
  preview: Omit<FilePreviewPanelProps, "load"> | null;
  paperPanel: ReactNode;
  width: number;
  bounds: WidthBounds;
  layout: DesktopLayout;
  onLayoutChange(layout: DesktopLayout, persist: boolean): void;
}

export function ChatContextPanel({
  preview,
  paperPanel,
  width,
  bounds,
  layout,
  onLayoutChange,
}: ChatContextPanelProps) {
  if (!preview && !paperPanel) return null;
  return (
    <>
      <ResizeHandle
        label="调整右侧面板宽度"
        value={width}
        bounds={bounds}
        direction={-1}
        onChange={(next) => onLayoutChange({ ...layout, contextPanelWidth: next }, false)}
        onCommit={(next) => onLayoutChange({ ...layout, contextPanelWidth: next }, true)}
      />
      {preview ? (
        <FilePreviewPanel {...preview} />
      ) : (
        <aside className="tsw-context-panel paper-context-panel">{paperPanel}</aside>
      )}
    </>
  );
}
