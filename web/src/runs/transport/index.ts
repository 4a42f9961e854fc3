export { RunTransportProtocolError } from "./errors";
export { StrictUtf8Decoder } from "./strictUtf8Decoder";
export { parseSseFrame, parseRunEventData } from "./sseFrame";
export type { SseFrame } from "./sseFrame";
export { InlineRunStreamParser } from "./inlineRunStreamParser";
export type { InlineRunStreamResult } from "./inlineRunStreamParser";
export { createRunStreamClient } from "./runStreamClient";
export type {
  ConversationMessageBody,
  RunEventHandler,
  RunStreamClient,
  SendConversationMessageResult,
} from "./runStreamClient";
export { createRunReplayFollower } from "./runReplayFollower";
export type { FollowOptions, FollowResult, RunEventLister, RunReplayFollower } from "./runReplayFollower";
export { timerScheduler } from "./timerScheduler";
export type { ScheduledWait, Scheduler } from "./timerScheduler";
