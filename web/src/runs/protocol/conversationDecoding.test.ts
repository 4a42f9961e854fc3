import { describe, expect, it } from "vitest";

import { detail, message, rawTask } from "../testing/fixtures";
import {
  NO_CONTENT,
  REMEMBERED_KEYS,
  answersOf,
  decodeConversationDetail,
  errorOf,
  failureOf,
  type DecodeAnswer,
} from "./conversationDecoding";
import { RunContractError, TaskContractError } from "./errors";
import { parseConversationDetail } from "./parseConversationDetail";
import type { ConversationDetail } from "./records";

function bytesOf(value: unknown): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(typeof value === "string" ? value : JSON.stringify(value));
}

function longDetail(count: number): ConversationDetail {
  return detail({
    messages: Array.from({ length: count }, (_, i) =>
      message({ id: i + 1, role: i % 2 ? "assistant" : "user", content: `第 ${i + 1} 条：效应量 **0.42**` }),
    ),
  });
}

/** The detail the page rebuilds from the worker's answers, as the decoder joins them. */
function joined(answers: DecodeAnswer[]): ConversationDetail {
  const parts = answers.flatMap((answer) => ("part" in answer ? [answer.part] : []));
  const last = answers[answers.length - 1]!;
  if (!("detail" in last)) throw new Error(`no detail: ${JSON.stringify(last)}`);
  return { ...last.detail, messages: [...parts.flat(), ...last.detail.messages] };
}

function thrown(run: () => unknown): Error {
  try {
    run();
  } catch (error) {
    return error as Error;
  }
  throw new Error("expected a failure");
}

describe("decodeConversationDetail", () => {
  it("answers what parsing the text and checking it answers", () => {
    const raw = longDetail(3);
    expect(decodeConversationDetail(bytesOf(raw))).toEqual(parseConversationDetail(JSON.parse(JSON.stringify(raw))));
  });

  it.each([
    ["a body that is not JSON", bytesOf('{"id": 1,'), SyntaxError, undefined],
    ["no content", NO_CONTENT, RunContractError, "conversation"],
    ["an envelope without runs", bytesOf({ ...detail(), runs: null }), RunContractError, "conversation"],
    [
      "a message without a role",
      bytesOf(detail({ messages: [{ id: 1 } as never] })),
      RunContractError,
      "conversation.messages[0].role",
    ],
    [
      "a task of an unknown kind",
      bytesOf(detail({ tasks: [rawTask({ task_kind: "dance" }) as never] })),
      TaskContractError,
      undefined,
    ],
  ])("refuses %s with the error the page reports", (_name, body, kind, path) => {
    const error = thrown(() => decodeConversationDetail(body));
    expect(error).toBeInstanceOf(kind);
    if (path !== undefined) expect((error as RunContractError).path).toBe(path);
  });
});

describe("a refusal crossing from the worker", () => {
  it.each([
    ["syntax", new SyntaxError("Unexpected end of JSON input")],
    [
      "run contract",
      new RunContractError("conversation.messages[3].role must be one of", "conversation.messages[3]", { id: 4 }),
    ],
    ["task contract", new TaskContractError("task_kind is not supported", "conversation.tasks[0].task_kind", "dance")],
    ["anything else", new TypeError("x is undefined")],
  ])("is rebuilt as the same kind of error: %s", (_name, error) => {
    const rebuilt = errorOf(structuredClone(failureOf(error)));
    expect(rebuilt.message).toBe(error.message);
    if (error instanceof TypeError) expect(rebuilt).toBeInstanceOf(Error);
    else expect(rebuilt).toBeInstanceOf(error.constructor);
    if (error instanceof RunContractError || error instanceof TaskContractError) {
      expect(rebuilt).toMatchObject({ path: error.path, value: error.value });
    }
  });
});

describe("answersOf", () => {
  it.each([0, 1, 4, 5, 11])("splits %i messages into parts that join to the whole detail", (count) => {
    const raw = longDetail(count);
    const answers = answersOf({ id: 1, key: 10, body: bytesOf(raw) }, new Map(), 5);
    expect(answers.every((answer) => !("part" in answer) || answer.part.length === 5)).toBe(true);
    expect(answers.filter((answer) => "part" in answer)).toHaveLength(Math.max(0, Math.ceil(count / 5) - 1));
    expect(joined(answers)).toEqual(decodeConversationDetail(bytesOf(raw)));
  });

  it("answers a failure, never throws", () => {
    const [answer] = answersOf({ id: 3, key: 10, body: bytesOf("nope") }, new Map());
    expect(answer).toMatchObject({ id: 3, failure: { kind: "syntax" } });
  });

  it("says when a read equals the last detail decoded for its key, and only then", () => {
    const held = new Map<number, Uint8Array>();
    const first = bytesOf(longDetail(3));
    const edited = bytesOf({ ...longDetail(3), title: "改过" });
    const steps: [number, Uint8Array<ArrayBuffer>, string][] = [
      [10, first, "detail"],
      [10, first.slice(), "same"],
      [11, first.slice(), "detail"],
      [10, bytesOf("broken"), "failure"],
      // A failed read leaves the memory as it was.
      [10, first.slice(), "same"],
      [10, edited, "detail"],
      [10, first.slice(), "detail"],
      // One byte longer, every byte before it equal.
      [10, bytesOf(JSON.stringify(longDetail(3)) + " "), "detail"],
    ];
    const kinds = steps.map(([key, body], id) => {
      const answers = answersOf({ id, key, body }, held);
      return Object.keys(answers[answers.length - 1]!).find((member) => member !== "id");
    });
    expect(kinds).toEqual(steps.map(([, , kind]) => kind));
  });

  it("remembers the last few keys only", () => {
    const held = new Map<number, Uint8Array>();
    const body = () => bytesOf(longDetail(1));
    for (let key = 1; key <= REMEMBERED_KEYS + 1; key++) answersOf({ id: key, key, body: body() }, held);
    expect(answersOf({ id: 9, key: REMEMBERED_KEYS + 1, body: body() }, held)[0]).toHaveProperty("same");
    expect(answersOf({ id: 10, key: 1, body: body() }, held)[0]).toHaveProperty("detail");
  });
});
