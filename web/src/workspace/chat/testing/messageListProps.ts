import type { ConversationDetail } from "../../../runs/protocol/records";
import { initialProgressOpenState } from "../../chrome/progressOpenReducer";
import type { ReplyRowActions } from "../../chrome/replyRowActions";
import type { ChatMessageListProps } from "../ChatMessageList";

const noop = () => {};
const nothing = () => Promise.reject(new Error("nothing to load here"));

/** Rows' actions that do nothing and load nothing; the same object on every call, so rows keep their props. */
export const idleRowActions: ReplyRowActions = {
  toggleProgress: noop,
  readRunHistory: nothing,
  selectAction: noop,
  regenerate: nothing,
  loadPreview: nothing,
  preview: noop,
  download: noop,
  openFiles: noop,
};

/** A message list's props with idle actions and nothing to load, for tests and benches that set only what they look at. */
export function messageListProps(
  detail: ConversationDetail,
  given: Partial<Omit<ChatMessageListProps, "detail">> = {},
): ChatMessageListProps {
  return {
    detail,
    activity: null,
    activeMessageId: null,
    progress: initialProgressOpenState,
    files: null,
    highlightedMessageId: null,
    actions: idleRowActions,
    ...given,
  };
}
