// Where the panel right of the chat stands: its width within what the workspace leaves it, and room for the
// paper's sources beside it.
import type { CSSProperties } from "react";

import {
  clampWidth,
  contextPanelWidthBounds,
  contextPanelWidthBoundsBesideSource,
  sourcePanelWidth,
  type WidthBounds,
} from "../../ui/layout/widthBounds";

export interface ContextPanelPlacement {
  /** The workspace's layout classes. */
  className: string;
  style: CSSProperties | undefined;
  width: number;
  bounds: WidthBounds;
  /** The paper's sources panel beside it; 0 when it is not shown. */
  sourceWidth: number;
}

export function contextPanelPlacement(input: {
  /** A file preview or the paper takes the panel. */
  shown: boolean;
  sourceShown: boolean;
  workspaceWidth: number;
  /** The width the layout preference asks for. */
  preferredWidth: number;
}): ContextPanelPlacement {
  const sourceWidth = input.sourceShown ? sourcePanelWidth(input.workspaceWidth) : 0;
  const bounds =
    sourceWidth > 0
      ? contextPanelWidthBoundsBesideSource(input.workspaceWidth)
      : contextPanelWidthBounds(input.workspaceWidth);
  const width = clampWidth(input.preferredWidth, bounds);
  if (!input.shown)
    return {
      className: "tsw-workspace tsw-context-layout tsw-chat-layout",
      style: undefined,
      width,
      bounds,
      sourceWidth,
    };
  return {
    className: `tsw-workspace tsw-context-layout tsw-chat-layout tsw-with-context-panel${
      sourceWidth > 0 ? " paper-source-open" : ""
    }`,
    style: { "--tsw-context-panel-width": `${width + sourceWidth}px` } as CSSProperties,
    width,
    bounds,
    sourceWidth,
  };
}
