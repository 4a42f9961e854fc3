import type { ConversationDetail } from "../../runs/protocol/records";
import type { ConversationFiles } from "../../runs/view/types";
import type { HintKind } from "./onboardingRecord";
import type { HintObservation } from "./OnboardingTour";

/** The element a hint points at inside one message row: the keyed message's own, never an earlier one's. */
function inMessage(messageId: number, target: string): string {
  return `[data-message-id="${messageId}"] [data-onboarding-target="${target}"]`;
}

/**
 * What the tour's hints point at, each keyed by what it shows: the progress of the current request, run or
 * running task panel, the latest question with attachments, the newest group of delivered files (the list
 * is newest first) and the previewed file.
 */
export function hintObservations(input: {
  progressKey: string | null;
  detail: ConversationDetail | null;
  files: Pick<ConversationFiles, "generatedGroups"> | null;
  previewFileKey: string | null;
}): Partial<Record<HintKind, HintObservation>> {
  const observed: Partial<Record<HintKind, HintObservation>> = {};
  if (input.progressKey)
    observed.progress = { key: input.progressKey, selector: '[data-onboarding-target="progress"]' };
  const question = input.detail
    ? input.detail.messages.findLast((message) => message.role === "user" && (message.attachments?.length ?? 0) > 0)
    : undefined;
  if (question)
    observed.attachments = { key: String(question.id), selector: inMessage(question.id, "question-attachments") };
  const newest = input.files?.generatedGroups.find((group) => group.files.length > 0);
  if (newest) observed.files = { key: String(newest.messageId), selector: inMessage(newest.messageId, "reply-files") };
  if (input.previewFileKey)
    observed.preview = { key: input.previewFileKey, selector: '[data-onboarding-target="preview"]' };
  return observed;
}
