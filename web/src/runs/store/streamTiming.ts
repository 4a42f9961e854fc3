// Which changes of a run may wait for the next frame before the page hears of them. Only a reply's text
// growing past text it already shows: nothing acts on its length, and a reply streams thousands of pieces.
// Every other change (the first text, a stage, a tool, the end) is told at once.
import type { PublishTiming } from "../../lib/storeBase";
import type { ConversationDetail, RunEvent } from "../protocol/records";
import type { ConversationActivity } from "./runtimeTypes";

/** How soon the change `event` makes to the held detail must be told; `replyId` is the run's reply. */
export function timingOfEvent(event: RunEvent, held: ConversationDetail | null, replyId: number): PublishTiming {
  if (event.type !== "content.delta" || held === null) return "now";
  const reply = held.messages.find((message) => message.id === replyId);
  return reply !== undefined && reply.content !== "" ? "by-frame" : "now";
}

/** Whether two activities show the same thing (a text piece leaves a run's activity as it was). */
export function sameActivity(a: ConversationActivity | null, b: ConversationActivity): boolean {
  return (
    a !== null &&
    a.runId === b.runId &&
    a.phase === b.phase &&
    a.stage === b.stage &&
    a.statusText === b.statusText &&
    a.progressEntries === b.progressEntries &&
    a.tools === b.tools &&
    a.researchPlan === b.researchPlan &&
    a.researchPlanIssue === b.researchPlanIssue &&
    a.planChanges === b.planChanges
  );
}
