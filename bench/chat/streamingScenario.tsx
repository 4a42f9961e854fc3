// The streaming reply both engines run (jsdom in Node, WebKit in a browser window): 50 replies, the last
// one streaming a 40,000-character reply in 2,000 content deltas, drawn either by the chat's message list
// or by a plain-text list of the same messages.
import { Profiler, type ProfilerOnRenderCallback, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import type { ConversationDetail as Detail, ConversationMessage as Message } from "../../web/src/runs/protocol/records";
import { message as messageRecord, runRecord } from "../../web/src/runs/testing/fixtures";
import { ChatMessageList } from "../../web/src/workspace/chat/ChatMessageList";
import { messageListProps } from "../../web/src/workspace/chat/testing/messageListProps";
import { initialProgressOpenState } from "../../web/src/workspace/chrome/progressOpenReducer";
import { markdownOf } from "./markdownText";

export interface Sizes {
  replies: number;
  deltas: number;
  replyChars: number;
}

/** Quick mode (`make test`) only shows that the bench still runs to the end. */
export const sizesFor = (quick: boolean): Sizes =>
  quick ? { replies: 5, deltas: 50, replyChars: 1_000 } : { replies: 50, deltas: 2_000, replyChars: 40_000 };

const OTHER_REPLY_CHARS = 4_000;

// Prose as most replies run: paragraphs, now and then a strong word.
const PROSE =
  "效应量约为 0.42，置信区间为 0.18 到 0.66，p 值为 0.003。The difference holds after adjustment for age and sex, and the **effect** stays the same in every subgroup we looked at. 数据来源为病例表，方法为 Welch 检验。\n\n";

const PARAGRAPH =
  "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。The difference holds after adjustment.\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n| 组 | n | 均值 |\n|---|---|---|\n| A | 120 | 3.2 |\n| B | 118 | 2.7 |\n\n";

/** The two replies, structured first; the order both engines stream them in. */
export const REPLY_KINDS = [
  { name: "headings, lists and tables", piece: PARAGRAPH },
  { name: "prose", piece: PROSE },
] as const;

export type ListKind = "chat" | "plain";

export function deltasOf(piece: string, sizes: Sizes): string[] {
  const full = markdownOf(piece, sizes.replyChars);
  const step = sizes.replyChars / sizes.deltas;
  return Array.from({ length: sizes.deltas }, (_, i) => full.slice(i * step, (i + 1) * step));
}

function PlainList({ detail }: { detail: Detail }) {
  return (
    <div className="message-list">
      {detail.messages.map((m) => (
        <article key={m.id} className="tsw-message-row" data-message-id={m.id}>
          <p>{m.content}</p>
        </article>
      ))}
    </div>
  );
}

export interface ListStream {
  /** Adds one content delta to the streaming reply, as the store does, without drawing it. */
  stage(delta: string): void;
  /** Draws the list with the staged conversation, synchronously: the part the benches time. */
  draw(): void;
  /** React profiler totals over the deltas (non-zero only in React's profiling build). */
  readonly profile: { actualMs: number; baseMs: number };
  close(): void;
}

/**
 * Mounts one list into `host` with the conversation before the stream; `wrap` places the list in the page
 * around it (the browser run puts it in the conversation's scrolling canvas, as the workspace does).
 */
export function openStream(kind: ListKind, sizes: Sizes, host: HTMLElement, wrap: (list: ReactNode) => ReactNode = (list) => list): ListStream {
  const message = (id: number, role: "user" | "assistant", content: string): Message => messageRecord({ id, role, content });
  const baseMessages: Message[] = [];
  for (let i = 0; i < sizes.replies; i++) {
    baseMessages.push(message(2 * i + 1, "user", `问题 ${i + 1}`));
    baseMessages.push(message(2 * i + 2, "assistant", i === sizes.replies - 1 ? "" : markdownOf(PARAGRAPH, OTHER_REPLY_CHARS)));
  }
  const streamingId = 2 * sizes.replies;
  // Each reply has its run; a content delta moves the streaming run's last event, so the store hands
  // over a new runs array with every delta while the tasks stay the same array.
  let runs = Array.from({ length: sizes.replies }, (_, i) =>
    runRecord({ run_id: `run-${i}`, user_message_id: 2 * i + 1, assistant_message_id: 2 * i + 2, status: i === sizes.replies - 1 ? "running" : "completed" }),
  );
  const tasks: Detail["tasks"] = [];
  const activity = { runId: "run-bench", phase: "following" as const, stage: null, statusText: "正在整理最终回复", progressEntries: ["读取资料"], tools: [], researchPlan: null, researchPlanIssue: null, planChanges: [] };
  const progress = { ...initialProgressOpenState, progressOpenByMessageId: new Map([[streamingId, true]]) };

  const container = document.createElement("div");
  host.appendChild(container);
  const root = createRoot(container);
  const profile = { actualMs: 0, baseMs: 0 };
  const onRender: ProfilerOnRenderCallback = (_id, phase, actual, base) => {
    if (phase === "mount") return;
    profile.actualMs += actual;
    profile.baseMs += base;
  };
  const draw = (detail: Detail) =>
    root.render(
      <Profiler id={kind} onRender={onRender}>
        {wrap(
          kind === "chat" ? (
            <ChatMessageList {...messageListProps(detail, { activity, activeMessageId: streamingId, progress })} />
          ) : (
            <PlainList detail={detail} />
          ),
        )}
      </Profiler>,
    );
  let messages = baseMessages;
  const detailOf = (list: Message[]): Detail => ({ id: 1, source: "academic", messages: list, tasks, runs });
  let staged = detailOf(messages);
  flushSync(() => draw(staged));
  return {
    stage(delta) {
      // The store replaces only the streaming message, as a content delta does.
      const last = messages[messages.length - 1]!;
      messages = [...messages.slice(0, -1), { ...last, content: last.content + delta }];
      const run = runs[runs.length - 1]!;
      runs = [...runs.slice(0, -1), { ...run, last_event_seq: run.last_event_seq + 1 }];
      staged = detailOf(messages);
    },
    draw() {
      flushSync(() => draw(staged));
    },
    profile,
    close() {
      root.unmount();
      container.remove();
    },
  };
}
