import { useCallback, useEffect, useReducer, useRef, useState } from "react";
import "../../ui/quietButton.css";

import type { SessionUser } from "../../api/contracts/userRecords";
import type { AuthSession } from "../../session/sessionTypes";
import { UpdateNotice } from "../../updates/UpdateNotice";
import { updateMenuLabel } from "../../updates/updateSnapshot";
import { useUpdateSelection } from "../../updates/updateContext";
import { AreaBoundary } from "../../ui/AreaBoundary";
import { SidebarExpandButton } from "../sidebar/SidebarExpandButton";
import { forgetResumeTarget } from "../../workspace/composer/draftStorage";
import { AccountArea } from "../account/AccountArea";
import { platformBalanceText } from "../account/accountLabels";
import { saveLayoutPreference, readLayoutPreference, type DesktopLayout } from "../../lib/preferences/layoutPreference";
import { browserStorage } from "../../lib/preferences/storageAccess";
import {
  readThemePreference,
  saveThemePreference,
  systemPrefersDark,
  type Theme,
} from "../../lib/preferences/themePreference";
import { DesktopSidebar } from "../sidebar/DesktopSidebar";
import { DesktopShell, WorkspaceStack } from "../../ui/layout/DesktopShell";
import type { SettingsSection } from "../../account/centre/settingsSections";
import type { FocusTarget } from "../../workspace/chat/chatWorkspaceProps";
import { desktopUiReducer, initialDesktopUiState } from "./desktopUiReducer";
import { ResizeHandle } from "../../ui/layout/ResizeHandle";
import type { AccountRuntime } from "../../account/store/accountRuntime";
import type { RequestClient } from "../../api/clients/requestClient";
import type { PaperStorePort } from "../../paper/paperStorePort";
import type { ConversationStorePort } from "../../runs/store/conversationStorePort";
import type { SkillCatalogSource } from "../../workspace/composer/useSkillCatalog";
import { useStoreSnapshot } from "../../ui/useStoreSnapshot";
import { useStoreSelection } from "../../ui/useStoreSelection";
import { sameSidebar, selectSidebar } from "../sidebar/sidebarSnapshot";
import { clampWidth, sidebarWidthBounds } from "../../ui/layout/widthBounds";
import { ChatWorkspaceSlot, SettingsCentreSlot } from "./workspaceSlots";
import { shownByStore } from "../../lib/shownByStore";

export interface DesktopFrameProps {
  session: AuthSession;
  runtime: ConversationStorePort;
  accountRuntime: AccountRuntime;
  paperRuntime: PaperStorePort;
  requestClient: RequestClient;
  skillClient: SkillCatalogSource;
  /** The signed-in user the gate passed in. */
  user: SessionUser;
}

/** The settings view's check before it shows the application section; false keeps its current section. */
export type BeforeOpenUpdate = () => boolean;

/** A conversation whose view failed is not reopened at the next start. */
function forgetResumeOf(userId: SessionUser["id"], conversationId: number | null) {
  if (conversationId === null) return;
  try {
    forgetResumeTarget(browserStorage, userId, conversationId);
  } catch {
    // Storage that cannot be written reopens nothing either.
  }
}

/** The signed-in desktop: sidebar, separator and the workspace views, with theme and layout kept locally. */
export function DesktopFrame({
  session,
  runtime,
  accountRuntime,
  paperRuntime,
  requestClient,
  skillClient,
  user,
}: DesktopFrameProps) {
  const [stored] = useState(() => ({
    theme: readThemePreference(browserStorage, systemPrefersDark()),
    layout: readLayoutPreference(browserStorage),
  }));
  const [ui, dispatch] = useReducer(desktopUiReducer, undefined, () =>
    initialDesktopUiState(stored.theme.theme, stored.layout.layout),
  );
  const [themeIssue, setThemeIssue] = useState(stored.theme.issue);
  const [layoutIssue, setLayoutIssue] = useState(stored.layout.issue);
  const [windowWidth, setWindowWidth] = useState(() => window.innerWidth);
  const [sourcePanelOpen, setSourcePanelOpen] = useState(false);
  const [skillLibraryOpen, setSkillLibraryOpen] = useState(false);
  // The conversation the sidebar is creating: the chat's composer stays open meanwhile.
  const [creation, setCreation] = useState<Promise<number> | null>(null);
  const lastChatScroll = useRef(0);
  const beforeOpenUpdate = useRef<BeforeOpenUpdate | null>(null);
  const accountTrigger = useRef<HTMLButtonElement>(null);
  const collapseButton = useRef<HTMLButtonElement>(null);
  const expandButton = useRef<HTMLButtonElement>(null);
  const focusIntent = useRef<"expand" | "collapse" | null>(null);
  const layoutRef = useRef(ui.layout);
  layoutRef.current = ui.layout;

  // Only what the sidebar shows: a streamed reply must not re-render the frame, the sidebar and the settings.
  // The chat workspace reads the whole conversation store itself.
  const conversations = useStoreSelection(runtime, selectSidebar, sameSidebar);
  const account = useStoreSnapshot(accountRuntime);
  // Only the menu label: download progress must not re-render the frame.
  const updateLabel = useUpdateSelection(updateMenuLabel);
  const shownUser = account.profile.data?.user ?? user;

  useEffect(() => {
    const follow = () => setWindowWidth(window.innerWidth);
    window.addEventListener("resize", follow);
    return () => window.removeEventListener("resize", follow);
  }, []);

  useEffect(() => {
    void shownByStore(() => runtime.activate());
    void shownByStore(() => accountRuntime.activate());
    return () => {
      runtime.deactivate();
      accountRuntime.deactivate();
      paperRuntime.deactivate();
    };
  }, [runtime, accountRuntime, paperRuntime]);

  const applyLayout = useCallback((layout: DesktopLayout, persist: boolean) => {
    dispatch({ type: "set-layout", layout });
    if (persist) setLayoutIssue(saveLayoutPreference(browserStorage, layout));
  }, []);

  const setTheme = useCallback((theme: Theme) => {
    setThemeIssue(saveThemePreference(browserStorage, theme));
    dispatch({ type: "set-theme", theme });
  }, []);
  const toggleTheme = useCallback(() => setTheme(ui.theme === "dark" ? "light" : "dark"), [setTheme, ui.theme]);

  const collapsed = ui.layout.sidebarCollapsed || (ui.view === "chat" && sourcePanelOpen);
  const bounds = sidebarWidthBounds(windowWidth);
  const shownWidth = clampWidth(ui.layout.sidebarWidth, bounds);

  function collapse() {
    focusIntent.current = "expand";
    applyLayout({ ...layoutRef.current, sidebarCollapsed: true }, true);
  }
  function expand() {
    focusIntent.current = "collapse";
    setSourcePanelOpen(false);
    applyLayout({ ...layoutRef.current, sidebarCollapsed: false }, true);
  }
  useEffect(() => {
    const intent = focusIntent.current;
    const target =
      intent === "expand" && collapsed
        ? expandButton.current
        : intent === "collapse" && !collapsed
          ? collapseButton.current
          : null;
    if (!target) return;
    target.focus();
    if (document.activeElement === target) focusIntent.current = null;
  }, [collapsed]);

  /** Opens the settings view; for "application" the settings view may keep its own section. Answers whether it allowed it. */
  function openSettings(section: SettingsSection): boolean {
    let allowed = true;
    if (section === "application" && beforeOpenUpdate.current) allowed = beforeOpenUpdate.current();
    const focusTarget: FocusTarget =
      document.activeElement instanceof HTMLTextAreaElement ? "composer" : "account-trigger";
    dispatch({
      type: "open-settings",
      section: allowed ? section : ui.settingsSection,
      restoration: {
        conversationId: conversations.activeConversationId,
        scrollTop: lastChatScroll.current,
        focusTarget,
      },
    });
    return allowed;
  }

  const returnToChat = useCallback(() => dispatch({ type: "return-to-chat", focusTarget: null }), []);
  const closeMenu = useCallback(() => dispatch({ type: "close-account-menu" }), []);

  const footer = (
    <AccountArea
      user={shownUser}
      balanceText={platformBalanceText(account.usage.data?.walletOverview)}
      updateLabel={updateLabel}
      open={ui.accountMenuOpen}
      triggerRef={accountTrigger}
      onToggle={() => dispatch({ type: "toggle-account-menu" })}
      onClose={closeMenu}
      onOpenSettings={() => openSettings("profile")}
      onOpenUpdate={() => openSettings("application")}
      onLogout={() => {
        closeMenu();
        void session.logout();
      }}
    />
  );

  return (
    <DesktopShell
      theme={ui.theme}
      sidebarWidth={shownWidth}
      collapsed={collapsed}
      sidebar={
        <AreaBoundary
          label="会话列表"
          className="tsw-sidebar"
          resetKey={conversations.conversations}
          extra={
            <button type="button" className="quiet-button" onClick={() => void session.logout()}>
              退出登录
            </button>
          }
        >
          <DesktopSidebar
            runtime={runtime}
            snapshot={conversations}
            collapsed={collapsed}
            collapseButtonRef={collapseButton}
            onCollapse={collapse}
            onReturnToChat={returnToChat}
            onCreating={setCreation}
            footer={footer}
          />
        </AreaBoundary>
      }
      resizeHandle={
        <ResizeHandle
          label="调整左侧会话栏宽度"
          direction={1}
          value={shownWidth}
          bounds={bounds}
          onChange={(width) => applyLayout({ ...layoutRef.current, sidebarWidth: width }, false)}
          onCommit={(width) => applyLayout({ ...layoutRef.current, sidebarWidth: width }, true)}
        />
      }
    >
      <WorkspaceStack collapsed={collapsed}>
        {collapsed && <SidebarExpandButton ref={expandButton} onExpand={expand} />}
        <AreaBoundary
          label="对话区域"
          className="tsw-workspace"
          hidden={ui.view !== "chat"}
          resetKey={conversations.activeConversationId}
          onFault={() => forgetResumeOf(shownUser.id, conversations.activeConversationId)}
        >
          <ChatWorkspaceSlot
            key={String(shownUser.id)}
            userId={shownUser.id}
            schoolId={typeof shownUser.school_id === "number" ? shownUser.school_id : null}
            runtime={runtime}
            paperRuntime={paperRuntime}
            requestClient={requestClient}
            skillClient={skillClient}
            theme={ui.theme}
            visible={ui.view === "chat"}
            restoration={ui.chatRestoration}
            onScrollPositionChange={(scrollTop) => {
              lastChatScroll.current = scrollTop;
            }}
            onRestoreAccountTrigger={() => accountTrigger.current?.focus()}
            onConsumeRestoration={() => dispatch({ type: "consume-chat-restoration" })}
            onToggleTheme={toggleTheme}
            onOpenRecharge={() => openSettings("recharge")}
            tutorialBlocked={ui.accountMenuOpen}
            skillLibraryOpen={skillLibraryOpen}
            onSkillLibraryOpenChange={setSkillLibraryOpen}
            layout={ui.layout}
            layoutPreferenceIssue={layoutIssue}
            onDismissLayoutPreferenceIssue={() => setLayoutIssue(null)}
            onLayoutChange={applyLayout}
            sourcePanelOpen={sourcePanelOpen}
            onSourcePanelOpenChange={setSourcePanelOpen}
            creation={creation}
          />
        </AreaBoundary>
        <AreaBoundary
          label="设置"
          className="tsw-workspace"
          hidden={ui.view !== "settings"}
          resetKey={ui.settingsSection}
        >
          <SettingsCentreSlot
            runtime={accountRuntime}
            snapshot={account}
            visible={ui.view === "settings"}
            section={ui.settingsSection}
            theme={ui.theme}
            themePreferenceIssue={themeIssue ?? layoutIssue}
            beforeOpenUpdateRef={beforeOpenUpdate}
            onSelectSection={(section) => dispatch({ type: "select-settings-section", section })}
            onReturn={() => dispatch({ type: "return-to-chat" })}
            onToggleTheme={toggleTheme}
            onSetTheme={setTheme}
          />
        </AreaBoundary>
        <UpdateNotice onOpen={() => openSettings("application")} />
      </WorkspaceStack>
    </DesktopShell>
  );
}
