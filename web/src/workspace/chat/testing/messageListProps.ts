import type { ConversationDetail } from "../../../runs/protocol/records";
import { initialProgressOpenState } from "../../chrome/progressOpenReducer";
import type { ChatMessageListProps } from "../ChatMessageList";

const noop = () => {};
const nothing = () => Promise.reject(new Error("nothing to load here"));

/**
 * A message list's props with every action a no-op and nothing to load, for tests and benches that set only
 * what they look at. The handlers are the same functions on every call, so rows keep their props.
 */
export function messageListProps(
  detail: ConversationDetail,
  given: Partial<Omit<ChatMessageListProps, "detail">> = {},
): ChatMessageListProps {
  return {
    detail,
    activity: null,
    activeMessageId: null,
    progress: initialProgressOpenState,
    onToggleProgress: noop,
    readRunHistory: nothing,
    onSelectAction: noop,
    files: null,
    highlightedMessageId: null,
    loadPreview: nothing,
    onOpenFiles: noop,
    ...given,
  };
}
