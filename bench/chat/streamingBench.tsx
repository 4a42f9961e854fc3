// Benchmark (not a test): 2,000 content deltas stream a 40,000-character reply at the end of a list of 50
// replies (one reply of headings, lists and tables; one of prose). Time per delta of the chat's message list beside the same list drawn as plain text, in the
// same run; and, with React's profiling build (BENCH_PROFILING=1), how much of the list React re-rendered per delta.
import "./domSetup";

import { Profiler, type ProfilerOnRenderCallback } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import type { ConversationDetail as Detail, ConversationMessage as Message } from "../../web/src/runs/protocol/records";
import { ChatMessageList } from "../../web/src/workspace/chat/ChatMessageList";
import { messageListProps } from "../../web/src/workspace/chat/testing/messageListProps";
import { initialProgressOpenState } from "../../web/src/workspace/chrome/progressOpenReducer";
import { message as messageRecord, runRecord } from "../../web/src/runs/testing/fixtures";
import { fmt, mean, median } from "./figures";
import { markdownOf } from "./markdownText";

// Quick mode (`make test`): only that the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const REPLIES = QUICK ? 5 : 50;
const DELTAS = QUICK ? 50 : 2000;
const REPLY_CHARS = QUICK ? 1_000 : 40_000;
const OTHER_REPLY_CHARS = 4_000;

// Prose as most replies run: paragraphs, now and then a strong word.
const PROSE =
  "效应量约为 0.42，置信区间为 0.18 到 0.66，p 值为 0.003。The difference holds after adjustment for age and sex, and the **effect** stays the same in every subgroup we looked at. 数据来源为病例表，方法为 Welch 检验。\n\n";

const PARAGRAPH =
  "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。The difference holds after adjustment.\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n| 组 | n | 均值 |\n|---|---|---|\n| A | 120 | 3.2 |\n| B | 118 | 2.7 |\n\n";

function main() {

  const message = (id: number, role: "user" | "assistant", content: string): Message => messageRecord({ id, role, content });
  const baseMessages: Message[] = [];
  for (let i = 0; i < REPLIES; i++) {
    baseMessages.push(message(2 * i + 1, "user", `问题 ${i + 1}`));
    baseMessages.push(message(2 * i + 2, "assistant", i === REPLIES - 1 ? "" : markdownOf(PARAGRAPH, OTHER_REPLY_CHARS)));
  }
  const streamingId = 2 * REPLIES;
  // Each reply has its run; a content delta moves the streaming run's last event, so the store hands
  // over a new runs array with every delta while the tasks stay the same array.
  const baseRuns = Array.from({ length: REPLIES }, (_, i) =>
    runRecord({ run_id: `run-${i}`, user_message_id: 2 * i + 1, assistant_message_id: 2 * i + 2, status: i === REPLIES - 1 ? "running" : "completed" }),
  );
  const tasks: Detail["tasks"] = [];
  const step = REPLY_CHARS / DELTAS;
  const deltasOf = (full: string) => Array.from({ length: DELTAS }, (_, i) => full.slice(i * step, (i + 1) * step));

  const activity = { runId: "run-bench", phase: "following" as const, stage: null, statusText: "正在整理最终回复", progressEntries: ["读取资料"], tools: [], researchPlan: null, researchPlanIssue: null, planChanges: [] };
  const progress = { ...initialProgressOpenState, progressOpenByMessageId: new Map([[streamingId, true]]) };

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

  interface Run {
    perDeltaMs: number[];
    actualMs: number;
    baseMs: number;
  }

  function stream(kind: "chat" | "plain", deltas: string[]): Run {
    const container = document.createElement("div");
    document.body.appendChild(container);
    const root = createRoot(container);
    let actualMs = 0;
    let baseMs = 0;
    const onRender: ProfilerOnRenderCallback = (_id, phase, actual, base) => {
      if (phase === "mount") return;
      actualMs += actual;
      baseMs += base;
    };
    const draw = (detail: Detail) =>
      root.render(
        <Profiler id={kind} onRender={onRender}>
          {kind === "chat" ? (
            <ChatMessageList
              {...messageListProps(detail, {
                activity,
                activeMessageId: streamingId,
                progress,
              })}
            />
          ) : (
            <PlainList detail={detail} />
          )}
        </Profiler>,
      );
    let messages = baseMessages;
    let runs = baseRuns;
    const detailOf = (list: Message[]): Detail => ({ id: 1, source: "academic", messages: list, tasks, runs });
    flushSync(() => draw(detailOf(messages)));
    const perDeltaMs: number[] = [];
    for (const delta of deltas) {
      // The store replaces only the streaming message, as a content delta does.
      const last = messages[messages.length - 1]!;
      messages = [...messages.slice(0, -1), { ...last, content: last.content + delta }];
      const run = runs[runs.length - 1]!;
      runs = [...runs.slice(0, -1), { ...run, last_event_seq: run.last_event_seq + 1 }];
      const detail = detailOf(messages);
      const start = performance.now();
      flushSync(() => draw(detail));
      perDeltaMs.push(performance.now() - start);
    }
    root.unmount();
    container.remove();
    return { perDeltaMs, actualMs, baseMs };
  }

  // Alternate the two so a busy machine slows both alike.
  for (const [name, piece] of [
    ["headings, lists and tables", PARAGRAPH],
    ["prose", PROSE],
  ] as const) {
    const deltas = deltasOf(markdownOf(piece, REPLY_CHARS));
    const plainWarm = stream("plain", deltas);
    void plainWarm;
    const chat = stream("chat", deltas);
    const plain = stream("plain", deltas);
    console.log(`streaming reply (${name}): ${DELTAS} deltas into a ${REPLY_CHARS}-character reply among ${REPLIES} replies`);
    console.log(`  chat list (Markdown):  mean ${fmt(mean(chat.perDeltaMs))} per delta, median ${fmt(median(chat.perDeltaMs))}`);
    console.log(`  plain-text list:       mean ${fmt(mean(plain.perDeltaMs))} per delta, median ${fmt(median(plain.perDeltaMs))}`);
    console.log(`  ratio chat / plain:    ${(mean(chat.perDeltaMs) / mean(plain.perDeltaMs)).toFixed(2)}`);
    // The Profiler reports only in React's profiling build (BENCH_PROFILING=1).
    if (chat.baseMs > 0)
      console.log(
        `  chat list re-render share: ${((100 * chat.actualMs) / chat.baseMs).toFixed(1)}% of a full render per delta (React profiler actual / base); plain-text list: ${((100 * plain.actualMs) / plain.baseMs).toFixed(1)}%`,
      );
  }
}

main();
