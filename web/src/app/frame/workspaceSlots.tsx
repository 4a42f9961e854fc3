// The two workspace views the frame hosts: the chat workspace and the settings centre.
import { SettingsCentre, type SettingsCentreProps } from "../../account/centre/SettingsCentre";
import { ChatWorkspace } from "../../workspace/chat/ChatWorkspace";
import type { ChatWorkspaceProps } from "../../workspace/chat/chatWorkspaceProps";

export function ChatWorkspaceSlot(props: ChatWorkspaceProps) {
  return <ChatWorkspace {...props} />;
}

export function SettingsCentreSlot(props: SettingsCentreProps) {
  return <SettingsCentre {...props} />;
}
