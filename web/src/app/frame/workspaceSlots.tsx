// The two workspace views the frame hosts. Until the chat workspace and the settings centre exist, their
// places are empty panes that already receive everything the frame hands the real views.
import type { MutableRefObject } from "react";

import type { DesktopLayout } from "../preferences/layoutPreference";
import type { Theme } from "../preferences/themePreference";
import type { ChatRestoration, SettingsSection } from "./desktopUiReducer";
import { WorkspacePane } from "./DesktopShell";
import type {
  AccountSnapshotView,
  AccountStorePort,
  ConversationListSnapshot,
  ConversationStorePort,
  PaperStorePort,
} from "./storePorts";

export interface ChatWorkspaceSlotProps {
  userId: number | string;
  schoolId: number | null;
  runtime: ConversationStorePort;
  paperRuntime: PaperStorePort | null;
  requestClient: unknown;
  skillClient: unknown;
  snapshot: ConversationListSnapshot;
  theme: Theme;
  visible: boolean;
  restoration: ChatRestoration | null;
  onScrollPositionChange: (scrollTop: number) => void;
  onRestoreAccountTrigger: () => void;
  onConsumeRestoration: () => void;
  onToggleTheme: () => void;
  onOpenRecharge: () => void;
  tutorialBlocked: boolean;
  skillLibraryOpen: boolean;
  onSkillLibraryOpenChange: (open: boolean) => void;
  layout: DesktopLayout;
  layoutPreferenceIssue: string | null;
  onDismissLayoutPreferenceIssue: () => void;
  onLayoutChange: (layout: DesktopLayout, persist: boolean) => void;
  sourcePanelOpen: boolean;
  onSourcePanelOpenChange: (open: boolean) => void;
}

export interface SettingsCentreSlotProps {
  runtime: AccountStorePort | null;
  snapshot: AccountSnapshotView | null;
  visible: boolean;
  section: SettingsSection;
  theme: Theme;
  themePreferenceIssue: string | null;
  beforeOpenUpdateRef: MutableRefObject<(() => boolean) | null>;
  onSelectSection: (section: SettingsSection) => void;
  onReturn: () => void;
  onToggleTheme: () => void;
  onSetTheme: (theme: Theme) => void;
}

export function ChatWorkspaceSlot({ visible }: ChatWorkspaceSlotProps) {
  return <WorkspacePane className="tsw-chat-workspace" hidden={!visible} aria-label="对话" />;
}

export function SettingsCentreSlot({ visible, section }: SettingsCentreSlotProps) {
  return <WorkspacePane className="settings-workspace" hidden={!visible} aria-label="设置" data-section={section} />;
}
