// The two workspace views the frame hosts: the chat workspace and the settings centre.
import type { MutableRefObject } from "react";

import { SettingsCentre } from "../../account/centre/SettingsCentre";
import { AccountRuntime } from "../../account/store/accountRuntime";
import { ChatWorkspace } from "../../workspace/chat/ChatWorkspace";
import type { SkillCatalogSource } from "../../workspace/composer/useSkillCatalog";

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

const NO_SKILL_CATALOG: SkillCatalogSource = { list: () => Promise.reject(new Error("技能目录暂不可用")) };

function skillCatalogOf(client: unknown): SkillCatalogSource {
  const candidate = client as Partial<SkillCatalogSource> | null;
  return candidate && typeof candidate.list === "function" ? (candidate as SkillCatalogSource) : NO_SKILL_CATALOG;
}

export function ChatWorkspaceSlot(props: ChatWorkspaceSlotProps) {
  return <ChatWorkspace {...props} skillClient={skillCatalogOf(props.skillClient)} />;
}

/** The account centre over the real account store; a frame given no store shows an empty pane. */
export function SettingsCentreSlot(props: SettingsCentreSlotProps) {
  const { runtime, visible, section } = props;
  if (!(runtime instanceof AccountRuntime)) {
    return <WorkspacePane className="settings-workspace" hidden={!visible} aria-label="设置" data-section={section} />;
  }
  return <SettingsCentre {...props} runtime={runtime} snapshot={runtime.getSnapshot()} />;
}
