import "../../styles/shell.css";

import type { CSSProperties, HTMLAttributes, ReactNode } from "react";

import { inertProps } from "../inertProps";
import type { Theme } from "../../lib/preferences/themePreference";
import { SEPARATOR_WIDTH } from "./widthBounds";

export interface DesktopShellProps {
  theme: Theme;
  sidebarWidth: number;
  collapsed: boolean;
  sidebar: ReactNode;
  /** The sidebar's resize handle; not shown while collapsed. */
  resizeHandle: ReactNode;
  children: ReactNode;
}

/** The three-column grid: sidebar, separator, workspace. It carries the theme for everything inside. */
export function DesktopShell({ theme, sidebarWidth, collapsed, sidebar, resizeHandle, children }: DesktopShellProps) {
  const style = {
    "--tsw-sidebar-width": collapsed ? "0px" : `${sidebarWidth}px`,
    "--tsw-sidebar-separator-width": collapsed ? "0px" : `${SEPARATOR_WIDTH}px`,
  } as CSSProperties;
  return (
    <div
      className="tsw-shell"
      style={style}
      data-theme={theme}
      data-sidebar-collapsed={collapsed ? "true" : undefined}
      data-onboarding-surface="desktop"
    >
      {sidebar}
      <div className="tsw-sidebar-resize-slot">{collapsed ? null : resizeHandle}</div>
      {children}
    </div>
  );
}

export function WorkspaceStack({ collapsed, children }: { collapsed: boolean; children: ReactNode }) {
  return (
    <div className="tsw-workspace-stack" data-sidebar-collapsed={collapsed ? "true" : undefined}>
      {children}
    </div>
  );
}

export interface WorkspacePaneProps extends HTMLAttributes<HTMLElement> {
  /** A pane that is not shown stays mounted, hidden from everyone and unreachable. */
  hidden?: boolean;
}

export function WorkspacePane({ className, hidden = false, children, ...rest }: WorkspacePaneProps) {
  return (
    <main
      {...rest}
      className={className ? `tsw-workspace ${className}` : "tsw-workspace"}
      hidden={hidden}
      aria-hidden={hidden ? "true" : undefined}
      {...inertProps(hidden)}
    >
      {children}
    </main>
  );
}
