import { describe, expect, it } from "vitest";

import { defaultLayout } from "../../lib/preferences/layoutPreference";
import { desktopUiReducer, initialDesktopUiState, type DesktopUiAction, type DesktopUiState } from "./desktopUiReducer";

const base = initialDesktopUiState("light", defaultLayout());
const restoration = { conversationId: 7, scrollTop: 120, focusTarget: "composer" as const };
const inSettings: DesktopUiState = {
  ...base,
  view: "settings",
  settingsSection: "usage",
  chatRestoration: restoration,
  accountMenuOpen: true,
};

describe("desktopUiReducer", () => {
  it.each<[string, DesktopUiState, DesktopUiAction, Partial<DesktopUiState>]>([
    ["set-theme replaces the theme", base, { type: "set-theme", theme: "dark" }, { theme: "dark" }],
    ["toggle-account-menu opens", base, { type: "toggle-account-menu" }, { accountMenuOpen: true }],
    [
      "toggle-account-menu closes",
      { ...base, accountMenuOpen: true },
      { type: "toggle-account-menu" },
      { accountMenuOpen: false },
    ],
    [
      "close-account-menu closes",
      { ...base, accountMenuOpen: true },
      { type: "close-account-menu" },
      { accountMenuOpen: false },
    ],
    [
      "open-settings switches the view, closes the menu and keeps the restoration",
      { ...base, accountMenuOpen: true },
      { type: "open-settings", section: "application", restoration },
      { accountMenuOpen: false, view: "settings", settingsSection: "application", chatRestoration: restoration },
    ],
    [
      "select-settings-section",
      inSettings,
      { type: "select-settings-section", section: "support" },
      { settingsSection: "support" },
    ],
    [
      "return-to-chat without a target keeps the restoration's own",
      inSettings,
      { type: "return-to-chat" },
      { view: "chat", accountMenuOpen: false, chatRestoration: restoration },
    ],
    [
      "return-to-chat with null clears the restoration's target",
      inSettings,
      { type: "return-to-chat", focusTarget: null },
      { view: "chat", accountMenuOpen: false, chatRestoration: { ...restoration, focusTarget: null } },
    ],
    [
      "return-to-chat with a target replaces the restoration's",
      inSettings,
      { type: "return-to-chat", focusTarget: "account-trigger" },
      { view: "chat", accountMenuOpen: false, chatRestoration: { ...restoration, focusTarget: "account-trigger" } },
    ],
    [
      "return-to-chat with a target but no restoration leaves none",
      { ...inSettings, chatRestoration: null },
      { type: "return-to-chat", focusTarget: "composer" },
      { view: "chat", accountMenuOpen: false, chatRestoration: null },
    ],
    ["consume-chat-restoration", inSettings, { type: "consume-chat-restoration" }, { chatRestoration: null }],
  ])("%s", (_name, state, action, changes) => {
    const before = structuredClone(state);
    const next = desktopUiReducer(state, action);
    expect(next).toEqual({ ...state, ...changes });
    expect(next).not.toBe(state);
    expect(state).toEqual(before);
  });

  it.each<[string, DesktopUiState, DesktopUiAction]>([
    ["the same theme", base, { type: "set-theme", theme: "light" }],
    ["the identical layout object", base, { type: "set-layout", layout: base.layout }],
    ["consuming an absent restoration", base, { type: "consume-chat-restoration" }],
    ["an unknown action", base, { type: "open-drawer" } as unknown as DesktopUiAction],
  ])("leaves the state object unchanged for %s", (_name, state, action) => {
    expect(desktopUiReducer(state, action)).toBe(state);
  });

  it("takes an equal but distinct layout object", () => {
    const layout = { ...base.layout };
    expect(desktopUiReducer(base, { type: "set-layout", layout }).layout).toBe(layout);
  });

  it("starts in the chat with the menu closed, the profile section and no restoration", () => {
    expect(initialDesktopUiState("dark", defaultLayout())).toEqual({
      theme: "dark",
      layout: defaultLayout(),
      accountMenuOpen: false,
      view: "chat",
      settingsSection: "profile",
      chatRestoration: null,
    });
  });
});
