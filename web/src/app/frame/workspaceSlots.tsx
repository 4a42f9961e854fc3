// The two workspace views the frame hosts: the chat workspace and the settings centre.
import { SettingsCentre, type SettingsCentreProps } from "../../account/centre/SettingsCentre";
import { AccountRuntime } from "../../account/store/accountRuntime";
import { ChatWorkspace } from "../../workspace/chat/ChatWorkspace";
import type { ChatWorkspaceProps } from "../../workspace/chat/chatWorkspaceProps";
import type { SkillCatalogSource } from "../../workspace/composer/useSkillCatalog";

import { WorkspacePane } from "./DesktopShell";
import type { AccountSnapshotView, AccountStorePort } from "./storePorts";

/** The chat workspace's props as the frame holds them: the skill client not yet known to be a catalogue. */
export type ChatWorkspaceSlotProps = Omit<ChatWorkspaceProps, "skillClient"> & { skillClient: unknown };

/** The settings centre's props as the frame holds them: the account store may be absent or another port. */
export type SettingsCentreSlotProps = Omit<SettingsCentreProps, "runtime" | "snapshot"> & {
  runtime: AccountStorePort | null;
  snapshot: AccountSnapshotView | null;
};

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
