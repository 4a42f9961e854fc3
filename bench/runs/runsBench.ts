// Benchmark of the run pipeline (not a test): the inline stream parser with strict UTF-8 beside the
// platform's fatal TextDecoder plus a plain frame split over the same bytes, and the cost of applying
// content deltas to a conversation, by a stream and by the replay of a followed run, which must grow
// linearly with their number.
import { createRunState, applyRunEvent } from "../../web/src/runs/protocol/runState";
import { applyEventToConversation } from "../../web/src/runs/protocol/conversationMerge";
import type { ConversationDetail, ConversationMessage, RunEvent } from "../../web/src/runs/protocol/records";
import { InlineRunStreamParser } from "../../web/src/runs/transport/inlineRunStreamParser";
import { StrictUtf8Decoder } from "../../web/src/runs/transport/strictUtf8Decoder";
import { createConversationRuntime } from "../../web/src/runs/store/conversationRuntime";
import type { ConversationRuntimePorts } from "../../web/src/runs/store/runtimeTypes";
import { AT, runRecord } from "../../web/src/runs/testing/fixtures";
import { createRunReplayFollower } from "../../web/src/runs/transport/runReplayFollower";

// Quick mode (`make test`): only that the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const STREAM_BYTES = (QUICK ? 1 : 20) * 1024 * 1024;
const CHUNK_BYTES = 16 * 1024;
// Enough turns that a few samples slowed by other work on a shared machine do not move the median.
const REPEATS = QUICK ? 1 : Number(process.env.REPEATS ?? 15);

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

/** CPU time of this process, in ms: on a shared machine, time spent waiting for a core is not ours. */
function time(run: () => void): number {
  const start = process.cpuUsage();
  run();
  const used = process.cpuUsage(start);
  return (used.user + used.system) / 1000;
}

function measure(run: () => void): number {
  run(); // warm-up
  return median(Array.from({ length: REPEATS }, () => time(run)));
}

/** Medians of several runs taken in turns, so a busy machine slows every contender alike. */
function measureInTurns(runs: (() => void)[]): number[] {
  for (const run of runs) run(); // warm-up
  const samples = runs.map((): number[] => []);
  for (let i = 0; i < REPEATS; i++) runs.forEach((run, j) => samples[j]!.push(time(run)));
  return samples.map(median);
}

function event(seq: number, type: string, payload: Record<string, unknown>): RunEvent {
  return { run_id: "run-bench", seq, created_at: AT, type, payload } as RunEvent;
}

const DELTAS = ["结论：该方法显著提高了准确率。", "The effect size is 0.42 (95% CI 0.31–0.53). ", "数据来源 📚 与方法 🧪。\n", "p < 0.05; n = 1 024 ", "分析完成，下面是讨论部分。"];

function buildStream(): { bytes: Uint8Array; events: number } {
  const encoder = new TextEncoder();
  const frames: string[] = [];
  let seq = 1;
  let size = 0;
  const push = (e: RunEvent) => {
    const frame = `event: ${e.type}\ndata: ${JSON.stringify(e)}\n\n`;
    frames.push(frame);
    size += encoder.encode(frame).length;
  };
  push(event(seq++, "run.started", { transport: "stream", status: "running", user_message_id: 1, assistant_message_id: 2 }));
  while (size < STREAM_BYTES) {
    push(event(seq++, "content.delta", { assistant_message_id: 2, delta: DELTAS[seq % DELTAS.length]!.repeat(4) }));
  }
  push(event(seq++, "run.completed", { assistant_message_id: 2 }));
  return { bytes: encoder.encode(frames.join("")), events: seq - 1 };
}

function chunksOf(bytes: Uint8Array): Uint8Array[] {
  const chunks: Uint8Array[] = [];
  // An odd chunk size so pieces end inside characters and frames, as they do on the wire.
  for (let i = 0; i < bytes.length; i += CHUNK_BYTES - 3) chunks.push(bytes.subarray(i, i + CHUNK_BYTES - 3));
  return chunks;
}

function parserRun(chunks: Uint8Array[]): number {
  const parser = new InlineRunStreamParser();
  let count = 0;
  for (const chunk of chunks) count += parser.push(chunk).length;
  return count + parser.finish().events.length;
}

function strictDecodeRun(chunks: Uint8Array[]): number {
  const decoder = new StrictUtf8Decoder();
  let length = 0;
  for (const chunk of chunks) length += decoder.decode(chunk).length;
  return length + decoder.finish().length;
}

function platformDecodeRun(chunks: Uint8Array[]): number {
  const decoder = new TextDecoder("utf-8", { fatal: true });
  let length = 0;
  for (const chunk of chunks) length += decoder.decode(chunk, { stream: true }).length;
  return length + decoder.decode().length;
}

/** The baseline: fatal TextDecoder and a plain split on the blank line, optionally parsing each frame's data. */
function platformSplitRun(chunks: Uint8Array[], parseJson: boolean): number {
  const decoder = new TextDecoder("utf-8", { fatal: true });
  let buffer = "";
  let frames = 0;
  const take = (frame: string) => {
    frames += 1;
    if (parseJson) JSON.parse(frame.slice(frame.indexOf("data: ") + 6));
  };
  for (const chunk of chunks) {
    buffer += decoder.decode(chunk, { stream: true });
    const parts = buffer.split("\n\n");
    buffer = parts.pop()!;
    for (const part of parts) take(part);
  }
  buffer += decoder.decode();
  if (buffer.trim() !== "") take(buffer);
  return frames;
}

function streamBenchmark(): void {
  const { bytes, events } = buildStream();
  const chunks = chunksOf(bytes);
  const mb = bytes.length / (1024 * 1024);
  const parsed = parserRun(chunks);
  if (parsed !== events || platformSplitRun(chunks, false) !== events) throw new Error("benchmark streams disagree");
  if (strictDecodeRun(chunks) !== platformDecodeRun(chunks)) throw new Error("decoders disagree");

  const [strict, platform, parser, split, splitJson] = measureInTurns([
    () => strictDecodeRun(chunks),
    () => platformDecodeRun(chunks),
    () => parserRun(chunks),
    () => platformSplitRun(chunks, false),
    () => platformSplitRun(chunks, true),
  ]) as [number, number, number, number, number];
  const rate = (ms: number) => `${(mb / (ms / 1000)).toFixed(0)} MB/s`;
  console.log(`stream: ${mb.toFixed(1)} MB, ${events} events, ${chunks.length} chunks, median CPU time of ${REPEATS}`);
  console.log(`  StrictUtf8Decoder           ${strict.toFixed(1)} ms  ${rate(strict)}`);
  console.log(`  TextDecoder fatal           ${platform.toFixed(1)} ms  ${rate(platform)}`);
  console.log(`  ratio strict / platform     ${(strict / platform).toFixed(2)}  (target <= 1.5)`);
  console.log(`  InlineRunStreamParser       ${parser.toFixed(1)} ms  ${rate(parser)}  (decode, frames, JSON, validation, sequence)`);
  console.log(`  TextDecoder + split         ${split.toFixed(1)} ms  ${rate(split)}`);
  console.log(`  TextDecoder + split + JSON  ${splitJson.toFixed(1)} ms  ${rate(splitJson)}`);
  console.log(`  ratio parser / split        ${(parser / split).toFixed(2)}`);
  console.log(`  ratio parser / split+JSON   ${(parser / splitJson).toFixed(2)}  (target <= 1.5)`);
}

function deltaEvents(count: number): RunEvent[] {
  const events = [event(1, "run.started", { transport: "stream", status: "running", user_message_id: 1, assistant_message_id: 2 })];
  for (let i = 0; i < count; i += 1) events.push(event(i + 2, "content.delta", { assistant_message_id: 2, delta: DELTAS[i % DELTAS.length]! }));
  events.push(event(count + 2, "run.completed", { assistant_message_id: 2 }));
  return events;
}

function conversation(): ConversationDetail {
  const base = { attachments: [], artifacts: [], thought: null, selected_skills: [], selected_template: null, created_at: AT };
  const messages: ConversationMessage[] = [];
  for (let i = 0; i < 40; i += 1) messages.push({ ...base, id: 1000 + i, role: i % 2 ? "assistant" : "user", content: "历史消息" });
  messages.push({ ...base, id: 1, role: "user", content: "问题" }, { ...base, id: 2, role: "assistant", content: "" });
  return { id: 10, title: "bench", updated_at: AT, messages, tasks: [], runs: [] };
}

/** The pure road: the run state and the conversation merge for every event. */
function mergeRun(events: RunEvent[]): number {
  let state = createRunState("run-bench");
  let detail = conversation();
  for (const e of events) {
    state = applyRunEvent(state, e);
    detail = applyEventToConversation(detail, 2, e).detail;
  }
  return detail.messages.at(-1)!.content.length + state.content.length;
}

/**
 * The store over conversation 10 with the given run ports; the other ports are never reached. Counts the
 * snapshots it publishes from activation on.
 */
async function benchStore(
  getConversation: () => Promise<ConversationDetail>,
  ports: Pick<ConversationRuntimePorts, "run" | "stream" | "background" | "onAccountChanged">,
) {
  const runtime = createConversationRuntime({
    source: "academic",
    ports: {
      conversation: {
        listConversations: async () => [{ id: 10, updated_at: AT }],
        getConversation,
        createConversation: async () => ({}),
        renameConversation: async () => ({}),
        deleteConversation: async () => undefined,
        unlockResearchResult: async () => undefined,
      },
      artifact: { uploadFile: async () => ({ stored_path: "", original_filename: "", mime_type: null, size_bytes: null }), getFileBlob: async () => new Blob() },
      ...ports,
    },
  });
  let publishes = 0;
  runtime.subscribe(() => {
    publishes += 1;
  });
  await runtime.activate();
  await runtime.selectConversation(10);
  return { runtime, publishes: () => publishes };
}

/** The whole store: placeholders, the registry, merges, activity and a published snapshot per event. */
async function storeRun(events: RunEvent[]): Promise<number> {
  const detail = conversation();
  detail.messages = detail.messages.slice(0, -2);
  const { runtime, publishes } = await benchStore(async () => detail, {
    run: { getRun: async () => { throw new Error("unused"); }, listRunEvents: async () => [], cancelRun: async () => { throw new Error("unused"); } },
    stream: {
      // One event a call, as a stream read a piece at a time: the figure is the store's cost per event.
      async sendConversationMessage(_id, _body, onEvents) {
        for (const e of events) await onEvents([e]);
        return { mode: "stream", runId: "run-bench" };
      },
    },
    background: { follow: async () => { throw new Error("unused"); } },
    onAccountChanged: async () => undefined,
  });
  await runtime.sendMessage({ target: { type: "existing", conversationId: 10 }, content: "问题" });
  runtime.dispose();
  return publishes();
}

/**
 * The whole store following a background run by replay, as on switching back to a conversation whose run
 * has gone on: one answer of the run's event list holds every event so far.
 */
async function replayRun(events: RunEvent[]): Promise<number> {
  const base = conversation();
  const run = runRecord({
    run_id: "run-bench",
    task_id: null,
    user_message_id: 1,
    assistant_message_id: 2,
    last_event_seq: events.length,
    started_at: AT,
  });
  const running: ConversationDetail = { ...base, runs: [run] };
  const finished: ConversationDetail = { ...base, runs: [{ ...run, status: "completed", finished_at: AT }] };
  let reads = 0;
  let ended!: () => void;
  const end = new Promise<void>((resolve) => (ended = resolve));
  const runClient = {
    getRun: async () => run,
    listRunEvents: async (_runId: string, after: number) => events.filter((e) => e.seq > after),
    cancelRun: async () => run,
  };
  const { runtime, publishes } = await benchStore(async () => (reads++ === 0 ? running : finished), {
    run: runClient,
    stream: { sendConversationMessage: async () => { throw new Error("unused"); } },
    background: createRunReplayFollower(runClient, { wait: () => ({ completed: Promise.resolve(), cancel() {} }) }),
    // The run's end reads the account last: the follow is over.
    onAccountChanged: async () => ended(),
  });
  await end;
  runtime.dispose();
  return publishes();
}

/** CPU time of an asynchronous run (median of the repeats): GC and waits for a core on a shared machine stay out. */
async function timeAsync(run: () => Promise<unknown>, repeats = REPEATS): Promise<number> {
  await run();
  const samples: number[] = [];
  for (let i = 0; i < repeats; i += 1) {
    const start = process.cpuUsage();
    await run();
    const used = process.cpuUsage(start);
    samples.push((used.user + used.system) / 1000);
  }
  return median(samples);
}

/** The growth per doubling between two sizes: 2.00 is linear. */
function perDoubling(small: number, large: number, smallMs: number, largeMs: number): string {
  return Math.pow(largeMs / smallMs, 1 / Math.log2(large / small)).toFixed(2);
}

async function deltaBenchmark(): Promise<void> {
  const sizes = QUICK ? [250, 500, 1000] : [1000, 5000, 10000, 100000];
  console.log(`content deltas applied to a conversation of 42 messages, median CPU time`);
  console.log(`  (store: a stream handing the store one event a call; replay: one answer of a followed run holding them all)`);
  const merge: number[] = [];
  const store: number[] = [];
  const replay: number[] = [];
  for (const size of sizes) {
    const events = deltaEvents(size);
    // Fewer turns for the longest stream: it alone takes seconds.
    const repeats = size >= 100000 ? Math.min(REPEATS, 3) : REPEATS;
    merge.push(measure(() => mergeRun(events)));
    store.push(await timeAsync(() => storeRun(events), repeats));
    replay.push(await timeAsync(() => replayRun(events), repeats));
  }
  sizes.forEach((size, i) => {
    console.log(`  ${String(size).padStart(6)} deltas  merge ${merge[i]!.toFixed(1).padStart(7)} ms  store ${store[i]!.toFixed(1).padStart(7)} ms  (${((store[i]! * 1000) / size).toFixed(1)} µs per delta)  replay ${replay[i]!.toFixed(1).padStart(7)} ms  (${((replay[i]! * 1000) / size).toFixed(1)} µs per delta)`);
  });
  const first = 0;
  const last = sizes.length - 1;
  console.log(
    `  per doubling ${sizes[first]!.toLocaleString("en")} -> ${sizes[last]!.toLocaleString("en")}   merge ${perDoubling(sizes[first]!, sizes[last]!, merge[first]!, merge[last]!)}  store ${perDoubling(sizes[first]!, sizes[last]!, store[first]!, store[last]!)}  (2.00 is linear; goal <= 2.2)`,
  );
  if (sizes.includes(5000) && sizes.includes(10000)) {
    const [five, ten] = [sizes.indexOf(5000), sizes.indexOf(10000)];
    console.log(`  ratio 10,000 / 5,000        merge ${(merge[ten]! / merge[five]!).toFixed(2)}  store ${(store[ten]! / store[five]!).toFixed(2)}  (2.00 is linear)`);
  }
}

streamBenchmark();
await deltaBenchmark();
