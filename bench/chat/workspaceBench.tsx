// Benchmark (not a test): 2,000 content deltas stream into a reply of the mounted chat workspace (header,
// canvas, composer, request flow), once in a conversation of 300 finished messages and once in an empty
// one, in the same run. Time per delta of each and their ratio: near 1 when a delta re-renders only what
// it changes, however long the conversation.
import "./domSetup";

import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import type { ConversationStorePort } from "../../web/src/runs/store/conversationStorePort";
import type { ConversationDetail, ConversationMessage, RunRecord } from "../../web/src/runs/protocol/records";
import type {
  ConversationActivity,
  ConversationRuntimeSnapshot as ConversationListSnapshot,
} from "../../web/src/runs/store/runtimeTypes";
import { PaperRuntime, type PaperPorts } from "../../web/src/paper/paperRuntime";
import { IdleRequestClient } from "../../web/src/test/idleRequestClient";
import { ChatWorkspaceSlot } from "../../web/src/app/frame/workspaceSlots";
import { AT, message as messageRecord, runRecord } from "../../web/src/runs/testing/fixtures";
import { fmt, mean, median } from "./figures";
import { markdownOf } from "./markdownText";

// Quick mode (`make test`): only that the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const FINISHED = QUICK ? 10 : 300;
const DELTAS = QUICK ? 50 : 2000;
const REPLY_CHARS = QUICK ? 1_000 : 20_000;
const FINISHED_CHARS = 1_500;

const PARAGRAPH =
  "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。The difference holds after adjustment.\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n";

const message = (id: number, role: "user" | "assistant", content: string) => messageRecord({ id, role, content });

const run = (conversationId: number, assistantMessageId: number): RunRecord =>
  runRecord({
    run_id: `run-${conversationId}`,
    task_id: `task-${conversationId}`,
    conversation_id: conversationId,
    user_message_id: assistantMessageId - 1,
    assistant_message_id: assistantMessageId,
    transport: "stream",
    started_at: AT,
  });

/** A conversation store with the port's shape: only its snapshot moves, as deltas arrive. */
class BenchStore implements ConversationStorePort {
  private snapshot: ConversationListSnapshot;
  private readonly listeners = new Set<() => void>();
  constructor(snapshot: ConversationListSnapshot) {
    this.snapshot = snapshot;
  }
  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
  getSnapshot = () => this.snapshot;
  set(changes: Partial<ConversationListSnapshot>) {
    this.snapshot = { ...this.snapshot, ...changes };
    for (const listener of [...this.listeners]) listener();
  }
  activate = async () => {};
  deactivate = () => {};
  refreshConversations = async () => {};
  selectConversation = async () => {};
  createConversation = async () => 1;
  renameConversation = async () => {};
  deleteConversation = async () => {};
  stopConversation = async () => {};
  sendMessage = async () => 1;
  unlockResearchResult = async () => undefined;
  readRunHistory = () => Promise.reject(new Error("none"));
  previewConversationFile = () => Promise.reject(new Error("none"));
  downloadConversationFile = () => Promise.reject(new Error("none"));
  uploadFile = () => Promise.reject(new Error("none"));
  clearIssue = () => {};
}

// A paper service and a request client that never answer: the bench measures the chat, not the paper panel
// or clarification requests.
const silentPaperService = new Proxy({}, { get: () => () => new Promise(() => {}) }) as PaperPorts;
const paperRuntime = new PaperRuntime(silentPaperService);
const requestClient = new IdleRequestClient();

function Workspace({ store }: { store: BenchStore }) {
  return (
    <ChatWorkspaceSlot
      userId={3}
      schoolId={null}
      runtime={store}
      paperRuntime={paperRuntime}
      requestClient={requestClient}
      creation={null}
      skillClient={{ list: async () => ({ items: [] }) }}
      theme="light"
      visible
      restoration={null}
      onScrollPositionChange={() => {}}
      onRestoreAccountTrigger={() => {}}
      onConsumeRestoration={() => {}}
      onToggleTheme={() => {}}
      onOpenRecharge={() => {}}
      tutorialBlocked
      skillLibraryOpen={false}
      onSkillLibraryOpenChange={() => {}}
      layout={{ version: 1, sidebarWidth: 260, sidebarCollapsed: false, contextPanelWidth: 420 }}
      layoutPreferenceIssue={null}
      onDismissLayoutPreferenceIssue={() => {}}
      onLayoutChange={() => {}}
      sourcePanelOpen={false}
      onSourcePanelOpenChange={() => {}}
    />
  );
}

/** Streams the deltas into the conversation's last reply; answers the time of each. */
async function stream(conversationId: number, finished: number): Promise<number[]> {
  const messages: ConversationMessage[] = [];
  for (let i = 0; i < finished / 2; i++) {
    messages.push(message(2 * i + 1, "user", `问题 ${i + 1}`));
    messages.push(message(2 * i + 2, "assistant", markdownOf(PARAGRAPH, FINISHED_CHARS)));
  }
  const streamingId = finished + 2;
  messages.push(message(streamingId - 1, "user", "最后的问题"), message(streamingId, "assistant", ""));
  const activity: ConversationActivity = {
    runId: `run-${conversationId}`,
    phase: "following",
    stage: null,
    statusText: "正在整理最终回复",
    progressEntries: ["读取资料"],
    tools: [],
    researchPlan: null,
    researchPlanIssue: null,
    planChanges: [],
  };
  // As the store applies a delta: a new message list and run record, everything else kept.
  const tasks: never[] = [];
  const detailOf = (list: ConversationMessage[], seq = 0): ConversationDetail =>
    ({
      id: conversationId,
      title: "对话",
      source: "clinical",
      messages: list,
      tasks,
      runs: [{ ...run(conversationId, streamingId), last_event_seq: seq }],
    }) as unknown as ConversationDetail;
  const store = new BenchStore({
    active: true,
    conversations: [{ id: conversationId, title: "对话", updated_at: AT }],
    activeConversationId: conversationId,
    activeConversation: detailOf(messages),
    activityByConversationId: new Map([[conversationId, activity]]),
    conversationDetails: new Map(),
    conversationsKnown: true,
    listIssue: null,
    loading: false,
    issue: null,
  } as ConversationListSnapshot);

  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  flushSync(() => root.render(<Workspace store={store} />));
  // Let the mount's own effects (draft restore, request load) settle before timing.
  await new Promise((resolve) => setTimeout(resolve, 50));

  const full = markdownOf(PARAGRAPH, REPLY_CHARS);
  const step = REPLY_CHARS / DELTAS;
  const perDeltaMs: number[] = [];
  let list = messages;
  for (let i = 0; i < DELTAS; i++) {
    const last = list[list.length - 1]!;
    list = [...list.slice(0, -1), { ...last, content: last.content + full.slice(i * step, (i + 1) * step) }];
    const detail = detailOf(list, i + 1);
    const start = performance.now();
    flushSync(() => store.set({ activeConversation: detail }));
    perDeltaMs.push(performance.now() - start);
  }
  root.unmount();
  container.remove();
  return perDeltaMs;
}

async function main() {
  await stream(1, 0); // warm-up
  const empty = await stream(2, 0);
  const long = await stream(3, FINISHED);
  const emptyAgain = await stream(4, 0);
  const baseline = [...empty, ...emptyAgain];
  console.log(`chat workspace: ${DELTAS} deltas into a ${REPLY_CHARS}-character reply`);
  console.log(`  after ${FINISHED} finished messages: mean ${fmt(mean(long))} per delta, median ${fmt(median(long))}`);
  console.log(`  in an empty conversation:      mean ${fmt(mean(baseline))} per delta, median ${fmt(median(baseline))}`);
  console.log(`  ratio long / empty:            ${(mean(long) / mean(baseline)).toFixed(2)} (median ${(median(long) / median(baseline)).toFixed(2)})`);
}

void main();
