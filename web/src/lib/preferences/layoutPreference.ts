import { storageIssueText, type PreferenceStorage } from "./storageAccess";

export const LAYOUT_STORAGE_KEY = "tessary.desktop.layout";
export const LAYOUT_VERSION = 1;

/** The user's layout as stored; extra members of a stored record are kept as they are. */
export interface DesktopLayout {
  version: number;
  sidebarWidth: number;
  contextPanelWidth: number;
  sidebarCollapsed: boolean;
}

export const SIDEBAR_WIDTH_RANGE = { min: 200, max: 420 } as const;
export const CONTEXT_PANEL_WIDTH_RANGE = { min: 240, max: 960 } as const;

export function defaultLayout(): DesktopLayout {
  return { version: LAYOUT_VERSION, sidebarWidth: 264, contextPanelWidth: 480, sidebarCollapsed: false };
}

function isIntegerWithin(value: unknown, range: { min: number; max: number }): boolean {
  return typeof value === "number" && Number.isInteger(value) && value >= range.min && value <= range.max;
}

export function isValidLayout(value: unknown): value is DesktopLayout {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const record = value as Record<string, unknown>;
  return (
    record.version === LAYOUT_VERSION &&
    isIntegerWithin(record.sidebarWidth, SIDEBAR_WIDTH_RANGE) &&
    isIntegerWithin(record.contextPanelWidth, CONTEXT_PANEL_WIDTH_RANGE) &&
    typeof record.sidebarCollapsed === "boolean"
  );
}

export interface LayoutPreference {
  layout: DesktopLayout;
  issue: string | null;
}

/** The stored layout, else the default; a broken stored value becomes an issue text, never an exception. */
export function readLayoutPreference(storage: PreferenceStorage): LayoutPreference {
  let parsed: unknown;
  try {
    const stored = storage.getItem(LAYOUT_STORAGE_KEY);
    if (stored === null) return { layout: defaultLayout(), issue: null };
    parsed = JSON.parse(stored);
  } catch (error) {
    return {
      layout: defaultLayout(),
      issue: storageIssueText("Desktop 布局设置读取失败：", "Desktop 布局设置读取失败。", error),
    };
  }
  if (isValidLayout(parsed)) return { layout: parsed, issue: null };
  return { layout: defaultLayout(), issue: "已保存的 Desktop 布局设置无效，请重新调整布局。" };
}

/** Stores a valid layout; answers null, or the issue text (an invalid record is never written). */
export function saveLayoutPreference(storage: PreferenceStorage, layout: DesktopLayout): string | null {
  if (!isValidLayout(layout)) return "Desktop 布局设置保存失败：布局数据无效。";
  try {
    storage.setItem(LAYOUT_STORAGE_KEY, JSON.stringify(layout));
    return null;
  } catch (error) {
    return storageIssueText("Desktop 布局设置保存失败：", "Desktop 布局设置保存失败。", error);
  }
}
