import { useMemo } from "react";

import { AgentProtocolError } from "../../runs/protocol/errors";
import type { ConversationDetail } from "../../runs/protocol/records";
import { buildConversationFiles } from "../../runs/view/conversationFiles";
import type { ConversationFiles } from "../../runs/view/types";

export interface ConversationFilesView {
  files: ConversationFiles | null;
  protocolError: string | null;
}

export function describeFilesFailure(error: unknown): string {
  if (error instanceof AgentProtocolError) return `会话文件协议无法解析（${error.code}）`;
  if (error instanceof Error && error.message) return error.message;
  return "会话文件无法解析。";
}

/** The conversation's files, rebuilt only when the conversation record changes. */
export function useConversationFiles(detail: ConversationDetail | null): ConversationFilesView {
  return useMemo(() => {
    if (!detail) return { files: null, protocolError: null };
    try {
      return { files: buildConversationFiles(detail), protocolError: null };
    } catch (error) {
      return { files: null, protocolError: describeFilesFailure(error) };
    }
  }, [detail]);
}
