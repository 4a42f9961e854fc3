import type { ReactNode } from "react";

import type { ConversationFiles } from "../../runs/view/types";
import { ConversationFileShelf, type FileActions } from "../chrome/fileShelf";
import { WorkspaceHeader } from "../../ui/frame/framePieces";

export interface ChatHeaderProps extends FileActions {
  conversation: { title?: unknown; source?: unknown; school_name?: unknown } | null;
  theme: "light" | "dark";
  onToggleTheme: () => void;
  files: ConversationFiles | null;
  protocolError: string | null;
  shelfOpen: boolean;
  fileGroupFocus: number | null;
  onToggleShelf: () => void;
  onCloseShelf: () => void;
  onLocateReply?: (messageId: number) => void;
  /** Actions of the paper views, before the shelf. */
  paperActions?: ReactNode;
}

export function ChatHeader(props: ChatHeaderProps) {
  const { conversation, theme } = props;
  const title =
    conversation && typeof conversation.title === "string" && conversation.title.trim() !== ""
      ? conversation.title
      : "开始新任务";
  const subtitle =
    conversation?.source === "academic" && typeof conversation.school_name === "string"
      ? conversation.school_name
      : null;
  return (
    <WorkspaceHeader
      label={conversation ? "对话" : "工作台"}
      title={title}
      subtitle={subtitle}
      actions={
        <>
          {props.paperActions}
          <ConversationFileShelf
            files={props.files}
            open={props.shelfOpen}
            protocolError={props.protocolError}
            focusRequest={props.fileGroupFocus}
            onToggle={props.onToggleShelf}
            onClose={props.onCloseShelf}
            onPreview={props.onPreview}
            onDownload={props.onDownload}
            onLocateReply={props.onLocateReply}
          />
          <button
            type="button"
            className="icon-button"
            aria-label={theme === "dark" ? "切换到浅色主题" : "切换到深色主题"}
            onClick={props.onToggleTheme}
          >
            {theme === "dark" ? "☀" : "☾"}
          </button>
        </>
      }
    />
  );
}
