// The chat pieces other screens build on.
export { ProductLogo } from "./ProductLogo";
export { AgentMarkdown } from "./AgentMarkdown";
export { AgentActivitySection, AgentErrorCard, ProgressEntryList, SuggestedActionGroup, ToolActivityList } from "./agentPieces";
export { ActivityBar, ContextPanel, ConversationCanvas, MessageRow, WorkspaceHeader } from "./framePieces";
export { ComposerFrame } from "./ComposerFrame";
export { ConversationFileRow, ConversationFileSection, ConversationFileShelf, ReplyFilesButton } from "./fileShelf";
export { QuestionAttachments, QuestionThumbnail } from "./questionAttachments";
export { SelectedSkillTags } from "./SelectedSkillTags";
export { SelectedTemplateTag } from "./SelectedTemplateTag";
export { AssistantTurnRow } from "./AssistantTurnRow";
export { AssistantBody } from "./AssistantBody";
export { AgentMessageBody } from "./AgentMessageBody";
export { groupRequestProcess, type ProcessEntry } from "./groupRequestProcess";
export { initialProgressOpenState, progressOpenReducer, type ProgressOpenAction, type ProgressOpenState } from "./progressOpenReducer";
export { useRunHistory, type RunHistoryRead } from "./useRunHistory";
export { describeDuration, formatAttachmentSize, formatConversationDate, formatDuration, formatFileSize, formatFileTime } from "./formatters";
