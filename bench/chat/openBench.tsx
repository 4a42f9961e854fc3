// Benchmark (not a test): opening a conversation of 5,000 messages beside one of 100, in turns in the
// same run. Time from handing the message list its conversation to the list drawn, its effects run
// (the canvas scrolled to the end), and the ratio: near 1 when only what is on screen is drawn.
import "./domSetup";

import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import type { ConversationDetail, ConversationMessage } from "../../web/src/runs/protocol/records";
import { ChatMessageList } from "../../web/src/workspace/chat/ChatMessageList";
import { messageListProps } from "../../web/src/workspace/chat/testing/messageListProps";
import { message as messageRecord } from "../../web/src/runs/testing/fixtures";
import { fmt, median } from "./figures";
import { markdownOf } from "./markdownText";

// Quick mode (`make test`): only that the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const LONG = QUICK ? 500 : 5000;
const SHORT = 100;
const TURNS = QUICK ? 1 : 5;
const REPLY_CHARS = 1_500;

const PARAGRAPH =
  "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。The difference holds after adjustment.\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n";

// A window's view of the canvas: no block far from the end is in view (the list keeps the newest drawn).
class NothingInView {
  observe() {}
  disconnect() {}
}
(globalThis as unknown as { IntersectionObserver: unknown }).IntersectionObserver = NothingInView;

function conversation(count: number, id: number): ConversationDetail {
  const messages: ConversationMessage[] = Array.from({ length: count }, (_, i) =>
    messageRecord({
      id: i + 1,
      role: i % 2 ? "assistant" : "user",
      // Each reply its own text, as in a real conversation (no parse is shared between replies).
      content: i % 2 ? `${i} ${markdownOf(PARAGRAPH, REPLY_CHARS)}` : `问题 ${i}`,
    }),
  );
  return { id, title: "对话", updated_at: "2025-03-01T08:00:00.000Z", messages, tasks: [], runs: [] } as ConversationDetail;
}


/** Milliseconds from handing over the conversation to the list drawn and its effects run. */
function open(detail: ConversationDetail): number {
  const canvas = document.createElement("section");
  canvas.className = "tsw-conversation-canvas";
  document.body.appendChild(canvas);
  const root = createRoot(canvas);
  const start = performance.now();
  flushSync(() =>
    root.render(
      <ChatMessageList {...messageListProps(detail)} />,
    ),
  );
  // Whatever the effects scheduled (a second draw) belongs to the opening too.
  flushSync(() => {});
  const ms = performance.now() - start;
  root.unmount();
  canvas.remove();
  return ms;
}

function main() {
  let id = 1;
  open(conversation(SHORT, id++)); // warm-up
  open(conversation(LONG, id++));
  const short: number[] = [];
  const long: number[] = [];
  for (let turn = 0; turn < TURNS; turn++) {
    short.push(open(conversation(SHORT, id++)));
    long.push(open(conversation(LONG, id++)));
  }
  console.log(`opening a conversation: ${LONG} messages beside ${SHORT}, ${TURNS} turns`);
  console.log(`  ${LONG} messages:  median ${fmt(median(long))}`);
  console.log(`  ${SHORT} messages:   median ${fmt(median(short))}`);
  console.log(`  ratio long / short: ${(median(long) / median(short)).toFixed(2)}`);
}

main();
