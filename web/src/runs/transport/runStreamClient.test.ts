// @vitest-environment node
import { describe, expect, it, vi } from "vitest";

import { ApiError } from "../../api/apiError";
import type { RunEvent } from "../protocol/records";
import { FakeScheduler, settle } from "../testing/fakeScheduler";
import { message, rawTask, runRecord } from "../testing/fixtures";
import { inlineRunEvents, splitAt, streamBytes } from "../testing/sse";
import { createRunStreamClient, STREAM_EVENTLESS_MS, STREAM_SILENCE_MS } from "./runStreamClient";

const body = { content: "你好", attachments: [], skill_codes: ["lit"] };

/** The byte offset after `count` frames; a fraction falls that far into the next frame. */
function frameEnd(events: RunEvent[], count: number): number {
  const whole = Math.floor(count);
  const before = streamBytes(events.slice(0, whole)).length;
  const next = streamBytes(events.slice(whole, whole + 1)).length;
  return before + Math.floor((count - whole) * next);
}

function streamResponse(
  chunks: Uint8Array[],
  contentType = "text/event-stream",
): { response: Response; cancelled: () => boolean } {
  let cancelled = false;
  let index = 0;
  const stream = new ReadableStream<Uint8Array>({
    pull(controller) {
      const chunk = chunks[index++];
      if (chunk) controller.enqueue(chunk);
      else controller.close();
    },
    cancel() {
      cancelled = true;
    },
  });
  return { response: new Response(stream, { headers: { "Content-Type": contentType } }), cancelled: () => cancelled };
}

/** A stream that hands out its chunks and then neither ends nor sends, as a dead connection kept open. */
function stallingResponse(chunks: Uint8Array[]): { response: Response; cancelled: () => boolean } {
  let cancelled = false;
  let index = 0;
  const stream = new ReadableStream<Uint8Array>(
    {
      pull(controller) {
        const chunk = chunks[index++];
        if (chunk) controller.enqueue(chunk);
        else return new Promise<void>(() => {});
      },
      cancel() {
        cancelled = true;
      },
    },
    { highWaterMark: 0 },
  );
  const headers = { "Content-Type": "text/event-stream" };
  return { response: new Response(stream, { headers }), cancelled: () => cancelled };
}

/** A clock that moves only when a test moves it. */
class FakeClock {
  at = 0;
  readonly now = () => this.at;
}

function client(
  respond: (url: string, init: RequestInit) => Response,
  token: string | null = "tok",
  scheduler?: FakeScheduler,
  clock = new FakeClock(),
) {
  const onUnauthorized = vi.fn();
  const calls: { url: string; init: RequestInit }[] = [];
  const options = {
    baseUrl: "http://svc",
    fetch: async (input: RequestInfo | URL, init?: RequestInit) => {
      calls.push({ url: String(input), init: init! });
      return respond(String(input), init!);
    },
    tokenStore: { getToken: () => token },
    onUnauthorized,
  };
  const silence = scheduler
    ? { ms: STREAM_SILENCE_MS, eventlessMs: STREAM_EVENTLESS_MS, scheduler, now: clock.now }
    : undefined;
  return { stream: createRunStreamClient(options, silence), calls, onUnauthorized };
}

const acceptedJson = {
  conversation_id: 10,
  run: runRecord(),
  task: rawTask(),
  user_message: message({ id: 101, role: "user" }),
  assistant_message: message({ id: 102, role: "assistant" }),
};

describe("createRunStreamClient", () => {
  it("posts the JSON body with the token and streams an inline run's events in order", async () => {
    const events = inlineRunEvents();
    const { stream, calls } = client(() => streamResponse(splitAt(streamBytes(events), [5, 100, 101, 400])).response);
    const seen: RunEvent[] = [];
    const controller = new AbortController();
    const result = await stream.sendConversationMessage(
      10,
      body,
      (batch) => void seen.push(...batch),
      controller.signal,
    );
    expect(result).toEqual({ mode: "stream", runId: "run-1" });
    expect(seen).toEqual(events);
    const [call] = calls;
    expect(call!.url).toBe("http://svc/api/conversations/10/messages");
    expect(call!.init.method).toBe("POST");
    expect(call!.init.signal).toBe(controller.signal);
    expect(JSON.parse(call!.init.body as string)).toEqual(body);
    const headers = new Headers(call!.init.headers);
    expect(headers.get("Content-Type")).toBe("application/json");
    expect(headers.get("Authorization")).toBe("Bearer tok");
  });

  it("sends no Authorization header without a token", async () => {
    const { stream, calls } = client(() => streamResponse([streamBytes(inlineRunEvents())]).response, null);
    await stream.sendConversationMessage(10, body, () => {});
    expect(new Headers(calls[0]!.init.headers).has("Authorization")).toBe(false);
  });

  it.each([
    ["text/event-stream; charset=utf-8", "stream"],
    ["Text/Event-Stream", "stream"],
  ])("reads %s as an inline run", async (contentType, mode) => {
    const { stream } = client(() => streamResponse([streamBytes(inlineRunEvents())], contentType).response);
    expect((await stream.sendConversationMessage(10, body, () => {})).mode).toBe(mode);
  });

  it.each(["application/json", "APPLICATION/JSON; charset=utf-8"])(
    "reads %s as an accepted background run",
    async (contentType) => {
      const { stream } = client(
        () => new Response(JSON.stringify(acceptedJson), { headers: { "Content-Type": contentType } }),
      );
      const onEvent = vi.fn();
      const result = await stream.sendConversationMessage(10, body, onEvent);
      expect(result).toMatchObject({ mode: "background", accepted: { conversation_id: 10, run: runRecord() } });
      expect(onEvent).not.toHaveBeenCalled();
    },
  );

  it.each([
    ["text/html", 'Unexpected run response Content-Type "text/html"'],
    ["", 'Unexpected run response Content-Type "(missing)"'],
  ])("refuses the content type %j", async (contentType, messageText) => {
    const { stream } = client(() => {
      const response = new Response("<p>", { headers: contentType ? { "Content-Type": contentType } : {} });
      if (!contentType) response.headers.delete("Content-Type");
      return response;
    });
    await expect(stream.sendConversationMessage(10, body, () => {})).rejects.toMatchObject({
      name: "RunTransportProtocolError",
      message: messageText,
    });
  });

  it("fails with the parse error when a JSON answer does not parse", async () => {
    const { stream } = client(() => new Response("{", { headers: { "Content-Type": "application/json" } }));
    await expect(stream.sendConversationMessage(10, body, () => {})).rejects.toBeInstanceOf(SyntaxError);
  });

  it("refuses an accepted answer whose identities disagree", async () => {
    const bad = { ...acceptedJson, run: runRecord({ transport: "stream" }) };
    const { stream } = client(() => Response.json(bad));
    await expect(stream.sendConversationMessage(10, body, () => {})).rejects.toMatchObject({
      name: "RunContractError",
      message: "Accepted run, task, conversation, and message identities are inconsistent",
    });
  });

  it.each([
    ["an empty body", 502, "", "运行请求失败: 502", false],
    ["a detail text", 402, JSON.stringify({ detail: "积分不足" }), "积分不足", false],
    ["an unauthorized answer", 401, JSON.stringify({ detail: "expired" }), "expired", true],
    ["the invalid-token text", 400, JSON.stringify({ detail: { message: "无效的访问令牌" } }), "无效的访问令牌", true],
  ])("fails on %s with the ApiError", async (_name, status, text, messageText, signsOut) => {
    const { stream, onUnauthorized } = client(() => new Response(text, { status }));
    const error = await stream.sendConversationMessage(10, body, () => {}).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status, message: messageText });
    expect(onUnauthorized).toHaveBeenCalledTimes(signsOut ? 1 : 0);
  });

  it("never signs out after a request sent without a token", async () => {
    const { stream, onUnauthorized } = client(() => new Response("", { status: 401 }), null);
    await expect(stream.sendConversationMessage(10, body, () => {})).rejects.toMatchObject({ status: 401 });
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it.each([
    { pieces: "the whole stream in one piece", cuts: [], batches: [[1, 2, 3, 4, 5, 6, 7, 8, 9]] },
    {
      pieces: "pieces ending on frames",
      cuts: [3, 6],
      batches: [
        [1, 2, 3],
        [4, 5, 6],
        [7, 8, 9],
      ],
    },
    // A frame cut in two is handed on with the piece that completes it.
    {
      pieces: "a piece ending inside frame 4",
      cuts: [3.5],
      batches: [
        [1, 2, 3],
        [4, 5, 6, 7, 8, 9],
      ],
    },
    {
      pieces: "a piece completing no frame",
      cuts: [3.2, 3.6],
      batches: [
        [1, 2, 3],
        [4, 5, 6, 7, 8, 9],
      ],
    },
  ])("hands on the events each piece completes together, in order: $pieces", async ({ cuts, batches }) => {
    const events = inlineRunEvents();
    const { stream } = client(
      () =>
        streamResponse(
          splitAt(
            streamBytes(events),
            cuts.map((cut) => frameEnd(events, cut)),
          ),
        ).response,
    );
    const seen: number[][] = [];
    await stream.sendConversationMessage(10, body, (batch) => void seen.push(batch.map((event) => event.seq)));
    expect(seen).toEqual(batches);
  });

  it("stops reading and cancels the body when the handler throws", async () => {
    const events = inlineRunEvents();
    const { response, cancelled } = streamResponse(
      splitAt(streamBytes(events), [frameEnd(events, 2), frameEnd(events, 5)]),
    );
    const { stream } = client(() => response);
    const boom = new Error("handler failed");
    const seen: RunEvent[] = [];
    const result = stream.sendConversationMessage(10, body, (batch) => {
      seen.push(...batch);
      if (batch.some((event) => event.seq === 2)) throw boom;
    });
    await expect(result).rejects.toBe(boom);
    expect(seen.map((event) => event.seq)).toEqual([1, 2]);
    expect(cancelled()).toBe(true);
  });

  it("consumeStream refuses a response without body", async () => {
    const { stream } = client(() => new Response(null));
    await expect(stream.consumeStream(new Response(null), () => {})).rejects.toMatchObject({
      message: "SSE response body is missing",
    });
  });

  describe("a stream that goes silent", () => {
    const events = inlineRunEvents();
    const comment = new TextEncoder().encode(": still here\n\n");

    it("fails as a broken connection once nothing came for the bound, and stops the transfer", async () => {
      const scheduler = new FakeScheduler();
      const { response, cancelled } = stallingResponse([streamBytes(events.slice(0, 2)), comment]);
      const { stream } = client(() => response, "tok", scheduler);
      const seen: number[] = [];
      const result = stream
        .sendConversationMessage(10, body, (batch) => void seen.push(...batch.map((event) => event.seq)))
        .catch((error: unknown) => error);
      await settle();
      // Each piece, a comment too, starts the bound anew.
      expect(scheduler.requested).toEqual([STREAM_SILENCE_MS, STREAM_SILENCE_MS, STREAM_SILENCE_MS]);
      expect(scheduler.cancelled).toBe(2);
      expect(seen).toEqual([1, 2]);
      expect(scheduler.releaseNext()).toBe(true);
      const error = await result;
      expect(error).toMatchObject({
        name: "RunStreamSilenceError",
        message: "回复长时间没有新内容，连接可能已中断，请稍后重试。",
      });
      expect(error).not.toMatchObject({ name: "RunTransportProtocolError" });
      expect(cancelled()).toBe(true);
    });

    /** A stream that hands out its chunks one per read, the clock moved on by `gap` before each after the first. */
    function pacedResponse(chunks: Uint8Array[], clock: FakeClock, gap: number) {
      let index = 0;
      let cancelled = false;
      const stream = new ReadableStream<Uint8Array>(
        {
          pull(controller) {
            const chunk = chunks[index++];
            if (!chunk) return controller.close();
            if (index > 1) clock.at += gap;
            controller.enqueue(chunk);
          },
          cancel() {
            cancelled = true;
          },
        },
        { highWaterMark: 0 },
      );
      const headers = { "Content-Type": "text/event-stream" };
      return { response: new Response(stream, { headers }), cancelled: () => cancelled, delivered: () => index };
    }

    it("counts only whole frames as life: bytes trickling in without ever making one fail it at the bound", async () => {
      const scheduler = new FakeScheduler();
      const clock = new FakeClock();
      const rest = streamBytes(events.slice(2));
      // A byte every 40 s, each well within the bound, none of them ever completing a frame in time.
      const trickle = Array.from(rest, (byte) => Uint8Array.of(byte));
      const { response, cancelled, delivered } = pacedResponse(
        [streamBytes(events.slice(0, 2)), ...trickle],
        clock,
        40_000,
      );
      const { stream } = client(() => response, "tok", scheduler, clock);
      const seen: number[] = [];
      const error = await stream
        .sendConversationMessage(10, body, (batch) => void seen.push(...batch.map((event) => event.seq)))
        .catch((failure: unknown) => failure);
      expect(error).toMatchObject({ name: "RunStreamSilenceError" });
      expect(seen).toEqual([1, 2]);
      // The first trickled byte came 40 s after the last frame, the second 80 s: past the bound.
      expect(delivered()).toBe(3);
      expect(scheduler.requested).toEqual([STREAM_SILENCE_MS, STREAM_SILENCE_MS, 5_000]);
      expect(cancelled()).toBe(true);
    });

    it("takes keep-alive comments as life until no event came for the event bound, then gives the stream up", async () => {
      const scheduler = new FakeScheduler();
      const clock = new FakeClock();
      const keepAlives = Array.from({ length: 40 }, () => comment);
      const { response, cancelled, delivered } = pacedResponse(
        [streamBytes(events.slice(0, 2)), ...keepAlives],
        clock,
        15_000,
      );
      const { stream } = client(() => response, "tok", scheduler, clock);
      const error = await stream.sendConversationMessage(10, body, () => {}).catch((failure: unknown) => failure);
      expect(error).toMatchObject({ name: "RunStreamSilenceError" });
      // Every comment came within the frame bound; the stream ended with the first past the event bound.
      expect(clock.at).toBeGreaterThanOrEqual(STREAM_EVENTLESS_MS);
      expect(clock.at).toBeLessThan(STREAM_EVENTLESS_MS + 15_000);
      expect(delivered()).toBe(1 + STREAM_EVENTLESS_MS / 15_000);
      expect(cancelled()).toBe(true);
    });

    it("leaves no wait behind once the stream has ended", async () => {
      const scheduler = new FakeScheduler();
      const { stream } = client(() => streamResponse([streamBytes(events)]).response, "tok", scheduler);
      await stream.sendConversationMessage(10, body, () => {});
      expect(scheduler.waiting).toEqual([]);
    });
  });
});
