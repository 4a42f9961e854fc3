import { describe, expect, it } from "vitest";

import {
  defaultLayout,
  isValidLayout,
  LAYOUT_STORAGE_KEY,
  readLayoutPreference,
  saveLayoutPreference,
} from "./layoutPreference";
import type { PreferenceStorage } from "./storageAccess";
import { readThemePreference, saveThemePreference, THEME_STORAGE_KEY } from "./themePreference";

/** A storage holding `entries`; `fail` makes reads or writes throw the given value. */
function memoryStorage(entries: Record<string, string> = {}, fail: { read?: unknown; write?: unknown } = {}) {
  const values = new Map(Object.entries(entries));
  const storage: PreferenceStorage = {
    getItem(key) {
      if ("read" in fail) throw fail.read;
      return values.get(key) ?? null;
    },
    setItem(key, value) {
      if ("write" in fail) throw fail.write;
      values.set(key, value);
    },
  };
  return { storage, values };
}

describe("readThemePreference", () => {
  it.each([
    ["nothing stored, light system", undefined, false, { theme: "light", issue: null }],
    ["nothing stored, dark system", undefined, true, { theme: "dark", issue: null }],
    ["stored light beats a dark system", "light", true, { theme: "light", issue: null }],
    ["stored dark", "dark", false, { theme: "dark", issue: null }],
    ["an unknown text", "blue", true, { theme: "dark", issue: "已保存的主题设置无效，请重新选择主题。" }],
    [
      "the right word in the wrong case",
      "Dark",
      false,
      { theme: "light", issue: "已保存的主题设置无效，请重新选择主题。" },
    ],
  ])("%s", (_name, stored, prefersDark, expected) => {
    const { storage } = memoryStorage(stored === undefined ? {} : { [THEME_STORAGE_KEY]: stored });
    expect(readThemePreference(storage, prefersDark)).toEqual(expected);
  });

  it("keeps an invalid stored text until a theme is chosen", () => {
    const { storage, values } = memoryStorage({ [THEME_STORAGE_KEY]: "blue" });
    readThemePreference(storage, false);
    expect(values.get(THEME_STORAGE_KEY)).toBe("blue");
    expect(saveThemePreference(storage, "dark")).toBeNull();
    expect(readThemePreference(storage, false)).toEqual({ theme: "dark", issue: null });
  });

  it.each([
    [new Error("SecurityError: denied"), "主题设置读取失败：SecurityError: denied"],
    [new Error("   "), "主题设置读取失败。"],
    ["quota", "主题设置读取失败：quota"],
    [{ code: 1 }, "主题设置读取失败。"],
  ])("a throwing read (%j) gives the system theme and %s", (thrown, issue) => {
    const { storage } = memoryStorage({}, { read: thrown });
    expect(readThemePreference(storage, true)).toEqual({ theme: "dark", issue });
  });
});

describe("saveThemePreference", () => {
  it("writes the plain theme text", () => {
    const { storage, values } = memoryStorage();
    expect(saveThemePreference(storage, "light")).toBeNull();
    expect(values.get(THEME_STORAGE_KEY)).toBe("light");
  });

  it.each([
    [new Error("QuotaExceededError"), "主题设置保存失败：QuotaExceededError"],
    [new Error(""), "主题设置保存失败。"],
    [null, "主题设置保存失败。"],
  ])("a throwing write (%j) answers %s", (thrown, issue) => {
    expect(saveThemePreference(memoryStorage({}, { write: thrown }).storage, "dark")).toBe(issue);
  });
});

describe("isValidLayout", () => {
  const base = defaultLayout();
  it.each([
    ["the default", base, true],
    ["the smallest widths", { ...base, sidebarWidth: 200, contextPanelWidth: 240 }, true],
    ["the largest widths", { ...base, sidebarWidth: 420, contextPanelWidth: 960 }, true],
    ["extra keys", { ...base, note: "kept" }, true],
    ["a sidebar of 199", { ...base, sidebarWidth: 199 }, false],
    ["a sidebar of 421", { ...base, sidebarWidth: 421 }, false],
    ["a fractional width", { ...base, sidebarWidth: 264.5 }, false],
    ["a width as text", { ...base, sidebarWidth: "264" }, false],
    ["a context panel of 239", { ...base, contextPanelWidth: 239 }, false],
    ["a context panel of 961", { ...base, contextPanelWidth: 961 }, false],
    ["version 2", { ...base, version: 2 }, false],
    ["collapsed as a number", { ...base, sidebarCollapsed: 0 }, false],
    ["a missing key", { version: 1, sidebarWidth: 264, contextPanelWidth: 480 }, false],
    ["a list", [1, 264, 480, false], false],
    ["null", null, false],
  ])("%s: %s", (_name, value, valid) => {
    expect(isValidLayout(value)).toBe(valid);
  });
});

describe("readLayoutPreference", () => {
  const invalid = "已保存的 Desktop 布局设置无效，请重新调整布局。";

  it("answers the default layout when nothing is stored", () => {
    expect(readLayoutPreference(memoryStorage().storage)).toEqual({ layout: defaultLayout(), issue: null });
  });

  it("answers a valid record as stored, extra keys included", () => {
    const stored = { version: 1, sidebarWidth: 300, contextPanelWidth: 600, sidebarCollapsed: true, extra: [1] };
    const { storage } = memoryStorage({ [LAYOUT_STORAGE_KEY]: JSON.stringify(stored) });
    expect(readLayoutPreference(storage)).toEqual({ layout: stored, issue: null });
  });

  it.each([
    ['{"version":1,"sidebarWidth":199,"contextPanelWidth":480,"sidebarCollapsed":false}'],
    ["null"],
    ["[]"],
    ['"text"'],
  ])("replaces the invalid record %s by the default with the issue", (text) => {
    const { storage } = memoryStorage({ [LAYOUT_STORAGE_KEY]: text });
    expect(readLayoutPreference(storage)).toEqual({ layout: defaultLayout(), issue: invalid });
  });

  it("names the parser's message when the stored text is not JSON", () => {
    const { storage } = memoryStorage({ [LAYOUT_STORAGE_KEY]: "{oops" });
    let parserMessage = "";
    try {
      JSON.parse("{oops");
    } catch (error) {
      parserMessage = (error as Error).message;
    }
    expect(readLayoutPreference(storage)).toEqual({
      layout: defaultLayout(),
      issue: `Desktop 布局设置读取失败：${parserMessage}`,
    });
  });

  it.each([
    [new Error("denied"), "Desktop 布局设置读取失败：denied"],
    [new Error(" "), "Desktop 布局设置读取失败。"],
  ])("turns a throwing read (%j) into %s", (thrown, issue) => {
    expect(readLayoutPreference(memoryStorage({}, { read: thrown }).storage)).toEqual({
      layout: defaultLayout(),
      issue,
    });
  });
});

describe("saveLayoutPreference", () => {
  it("writes the JSON text in the record's own key order", () => {
    const { storage, values } = memoryStorage();
    expect(saveLayoutPreference(storage, { ...defaultLayout(), sidebarWidth: 300 })).toBeNull();
    expect(values.get(LAYOUT_STORAGE_KEY)).toBe(
      '{"version":1,"sidebarWidth":300,"contextPanelWidth":480,"sidebarCollapsed":false}',
    );
  });

  it("refuses an invalid record without writing it", () => {
    const { storage, values } = memoryStorage({ [LAYOUT_STORAGE_KEY]: "before" });
    expect(saveLayoutPreference(storage, { ...defaultLayout(), sidebarWidth: 500 })).toBe(
      "Desktop 布局设置保存失败：布局数据无效。",
    );
    expect(values.get(LAYOUT_STORAGE_KEY)).toBe("before");
  });

  it.each([
    [new Error("QuotaExceededError"), "Desktop 布局设置保存失败：QuotaExceededError"],
    [undefined, "Desktop 布局设置保存失败。"],
  ])("a throwing write (%j) answers %s", (thrown, issue) => {
    expect(saveLayoutPreference(memoryStorage({}, { write: thrown }).storage, defaultLayout())).toBe(issue);
  });
});
