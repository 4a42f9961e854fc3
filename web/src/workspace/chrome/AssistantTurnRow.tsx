import { memo, type ReactNode } from "react";

import type { ConversationMessage, RunRecord, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import type { ConversationFile } from "../../runs/view/types";
import { AssistantBody } from "./AssistantBody";
import { MessageRow } from "../../ui/frame/framePieces";
import { ReplyFilesButton } from "./fileShelf";
import type { ProcessEntry } from "./groupRequestProcess";
import { QuestionAttachments } from "./questionAttachments";
import type { ReplyRowActions } from "./replyRowActions";
import { SelectedSkillTags } from "./SelectedSkillTags";
import { SelectedTemplateTag } from "./SelectedTemplateTag";

export interface AssistantTurnRowProps {
  message: ConversationMessage;
  task: TaskRecord | null;
  run: RunRecord | null;
  activity: ConversationActivity | null;
  processEntries: readonly ProcessEntry[];
  requestSummary?: string | null;
  progressOpen: boolean;
  fileCount: number;
  highlighted: boolean;
  sourceFiles: readonly ConversationFile[];
  actions: ReplyRowActions;
  /** Slots filled by the request flow and the result delivery. */
  chapterSelection?: ReactNode;
  requestControls?: ReactNode;
  deliveryCard?: ReactNode;
}

/** One row of the message list: a question with its attachments, or a reply. Re-renders only when its inputs change. */
export const AssistantTurnRow = memo(function AssistantTurnRow(props: AssistantTurnRowProps) {
  const { message, actions } = props;
  if (message.role === "user") {
    return (
      <MessageRow
        author="你"
        side="user"
        messageId={message.id}
        highlighted={props.highlighted}
        attachments={
          <QuestionAttachments
            attachments={message.attachments}
            files={props.sourceFiles}
            loadPreview={actions.loadPreview}
            onPreview={actions.preview}
            onDownload={actions.download}
          />
        }
      >
        <SelectedTemplateTag template={message.selected_template} />
        <SelectedSkillTags skills={message.selected_skills} />
        <p className="tsw-user-text">{message.content}</p>
      </MessageRow>
    );
  }
  return (
    <MessageRow author="Tessary" side="assistant" messageId={message.id} highlighted={props.highlighted}>
      {props.chapterSelection}
      {props.requestControls ?? (
        <AssistantBody
          message={message}
          task={props.task}
          run={props.run}
          activity={props.activity}
          requestSummary={props.requestSummary}
          processEntries={props.processEntries}
          open={props.progressOpen}
          actions={actions}
        />
      )}
      {props.deliveryCard}
      <ReplyFilesButton count={props.fileCount} onOpen={() => actions.openFiles(message.id)} />
    </MessageRow>
  );
});
