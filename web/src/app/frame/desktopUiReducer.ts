import type { DesktopLayout } from "../../lib/preferences/layoutPreference";
import type { Theme } from "../../lib/preferences/themePreference";
import type { SettingsSection } from "../../account/centre/settingsSections";
import type { ChatRestoration, FocusTarget } from "../../workspace/chat/chatWorkspaceProps";

export interface DesktopUiState {
  theme: Theme;
  layout: DesktopLayout;
  accountMenuOpen: boolean;
  view: "chat" | "settings";
  settingsSection: SettingsSection;
  chatRestoration: ChatRestoration | null;
}

export type DesktopUiAction =
  | { type: "set-theme"; theme: Theme }
  | { type: "set-layout"; layout: DesktopLayout }
  | { type: "toggle-account-menu" }
  | { type: "close-account-menu" }
  | { type: "open-settings"; section: SettingsSection; restoration: ChatRestoration }
  | { type: "select-settings-section"; section: SettingsSection }
  | { type: "return-to-chat"; focusTarget?: FocusTarget }
  | { type: "consume-chat-restoration" };

export function initialDesktopUiState(theme: Theme, layout: DesktopLayout): DesktopUiState {
  return { theme, layout, accountMenuOpen: false, view: "chat", settingsSection: "profile", chatRestoration: null };
}

export function desktopUiReducer(state: DesktopUiState, action: DesktopUiAction): DesktopUiState {
  switch (action.type) {
    case "set-theme":
      return action.theme === state.theme ? state : { ...state, theme: action.theme };
    case "set-layout":
      return action.layout === state.layout ? state : { ...state, layout: action.layout };
    case "toggle-account-menu":
      return { ...state, accountMenuOpen: !state.accountMenuOpen };
    case "close-account-menu":
      return state.accountMenuOpen ? { ...state, accountMenuOpen: false } : state;
    case "open-settings":
      return {
        ...state,
        accountMenuOpen: false,
        view: "settings",
        settingsSection: action.section,
        chatRestoration: action.restoration,
      };
    case "select-settings-section":
      return { ...state, settingsSection: action.section };
    case "return-to-chat": {
      // A given target (null included) replaces the restoration's; without one the restoration keeps its own.
      const replaceFocus = "focusTarget" in action && state.chatRestoration !== null;
      const chatRestoration =
        replaceFocus && state.chatRestoration
          ? { ...state.chatRestoration, focusTarget: action.focusTarget ?? null }
          : state.chatRestoration;
      return { ...state, accountMenuOpen: false, view: "chat", chatRestoration };
    }
    case "consume-chat-restoration":
      return state.chatRestoration === null ? state : { ...state, chatRestoration: null };
    default:
      return state;
  }
}
