// What the request flow shows around the conversation: the echo rows, the composer's operation-issue
// block and the status indicators.
import { wordFailureText } from "../../lib/readableErrorText";
import { AgentActivitySection } from "../../ui/agent/agentPieces";
import { MessageRow } from "../../ui/frame/framePieces";
import { SelectedSkillTags } from "../chrome/SelectedSkillTags";
import { SelectedTemplateTag } from "../chrome/SelectedTemplateTag";
import {
  LAST_RESULT_LABEL,
  UNCONFIRMED_SEND_TEXT,
  type EchoView,
  type OperationIssueView,
} from "../../requests/deriveRequestView";

export function RequestEchoRows({
  echo,
  summaryOpen,
  onToggleSummary,
}: {
  echo: EchoView;
  summaryOpen: boolean;
  onToggleSummary(): void;
}) {
  return (
    <div className="message-list request-echo-rows">
      <MessageRow author="你" side="user">
        <SelectedTemplateTag template={echo.selectedTemplate} />
        {echo.selectedSkills.length > 0 && <SelectedSkillTags skills={echo.selectedSkills} />}
        <p className="request-echo-text">{echo.content}</p>
      </MessageRow>
      {echo.assistant && (
        <MessageRow author="Tessary" side="assistant">
          <AgentActivitySection label={echo.assistant.label} open={summaryOpen} onToggle={onToggleSummary}>
            <p className="agent-activity-status" role="status">
              {echo.assistant.text}
            </p>
          </AgentActivitySection>
        </MessageRow>
      )}
    </div>
  );
}

export function OperationIssueBlock({
  issue,
  onRecharge,
  onClose,
}: {
  issue: OperationIssueView;
  onRecharge(): void;
  onClose(): void;
}) {
  return (
    <div className="paper-composer-error composer-operation-issue" role="alert">
      <p>
        {issue.showLabel && <small>{LAST_RESULT_LABEL}</small>}
        {wordFailureText(issue.message)}
      </p>
      {issue.unconfirmedLine && <p>{UNCONFIRMED_SEND_TEXT}</p>}
      <div className="issue-banner-actions">
        {issue.offerRecharge && (
          <button type="button" onClick={onRecharge}>
            购买积分
          </button>
        )}
        <button type="button" onClick={onClose}>
          关闭
        </button>
      </div>
    </div>
  );
}
