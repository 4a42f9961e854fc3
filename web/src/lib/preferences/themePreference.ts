import { storageIssueText, type PreferenceStorage } from "./storageAccess";

export type Theme = "light" | "dark";

export const THEME_STORAGE_KEY = "tessary.desktop.theme";

export interface ThemePreference {
  theme: Theme;
  issue: string | null;
}

export function isTheme(value: unknown): value is Theme {
  return value === "light" || value === "dark";
}

/** The stored theme, else the system's; an unreadable or unknown stored value becomes an issue text. */
export function readThemePreference(storage: PreferenceStorage, systemPrefersDark: boolean): ThemePreference {
  const systemTheme: Theme = systemPrefersDark ? "dark" : "light";
  let stored: string | null;
  try {
    stored = storage.getItem(THEME_STORAGE_KEY);
  } catch (error) {
    return { theme: systemTheme, issue: storageIssueText("主题设置读取失败：", "主题设置读取失败。", error) };
  }
  if (stored === null) return { theme: systemTheme, issue: null };
  if (isTheme(stored)) return { theme: stored, issue: null };
  return { theme: systemTheme, issue: "已保存的主题设置无效，请重新选择主题。" };
}

/** Stores the theme; answers null, or the issue text of a failed write. */
export function saveThemePreference(storage: PreferenceStorage, theme: Theme): string | null {
  try {
    storage.setItem(THEME_STORAGE_KEY, theme);
    return null;
  } catch (error) {
    return storageIssueText("主题设置保存失败：", "主题设置保存失败。", error);
  }
}

/** Whether the system asks for a dark colour scheme; consulted once, when the frame mounts. */
export function systemPrefersDark(): boolean {
  try {
    return typeof window.matchMedia === "function" && window.matchMedia("(prefers-color-scheme: dark)").matches;
  } catch {
    return false;
  }
}
