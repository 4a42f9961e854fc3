// The two workspace views the frame hosts: the chat workspace, with the stores of its mount, and the
// settings centre.
import { useLayoutEffect } from "react";

import type { RequestClient } from "../../api/clients/requestClient";
import { SettingsCentre, type SettingsCentreProps } from "../../account/centre/SettingsCentre";
import { ChatWorkspace } from "../../workspace/chat/ChatWorkspace";
import { useChatStores } from "../../workspace/chat/chatStores";
import type { ChatWorkspaceProps } from "../../workspace/chat/chatWorkspaceProps";
import { useStoreSnapshot } from "../../ui/useStoreSnapshot";

export interface ChatWorkspaceSlotProps extends Omit<ChatWorkspaceProps, "stores" | "snapshot"> {
  requestClient: RequestClient;
  /** The conversation being created from the sidebar (its id once answered), or null. */
  creation: Promise<number> | null;
}

/** Reads the conversation store itself, so a streamed reply re-renders the chat and not the frame around it. */
export function ChatWorkspaceSlot({ requestClient, creation, ...props }: ChatWorkspaceSlotProps) {
  const snapshot = useStoreSnapshot(props.runtime);
  const stores = useChatStores({
    userId: props.userId,
    runtime: props.runtime,
    paperRuntime: props.paperRuntime,
    requestClient,
  });
  // What the user types while a conversation is created goes into it, not into the draft shown before.
  const draft = stores.draft;
  useLayoutEffect(() => {
    if (creation) draft.followCreation(creation);
  }, [creation, draft]);
  return <ChatWorkspace {...props} snapshot={snapshot} stores={stores} />;
}

export function SettingsCentreSlot(props: SettingsCentreProps) {
  return <SettingsCentre {...props} />;
}
