// The part of the paper store the frame and the chat workspace call: a Pick of the real store, so a
// renamed method breaks the screens and the test fakes that still use the old name.
import type { PaperRuntime } from "./paperRuntime";

export type PaperStorePort = Pick<
  PaperRuntime,
  | "subscribe"
  | "getSnapshot"
  | "deactivate"
  | "selectConversation"
  | "refresh"
  | "freshContext"
  | "clearIssue"
  | "checkDelivery"
  | "listTemplates"
  | "loadSetup"
  | "continueGeneration"
  | "cancelGeneration"
  | "writeChapters"
  | "assemble"
  | "listContentVersions"
  | "exportContent"
>;
