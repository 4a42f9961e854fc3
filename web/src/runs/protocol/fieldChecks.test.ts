import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { isNonEmptyText, runChecks, taskChecks, type FieldChecks } from "./fieldChecks";

describe("isNonEmptyText", () => {
  it("agrees with trimming for every UTF-16 code unit, alone and before a blank or a letter", () => {
    const disagreements: string[] = [];
    for (let code = 0; code <= 0xffff; code += 1) {
      const unit = String.fromCharCode(code);
      for (const text of [unit, `${unit} `, `${unit}\u3000`, `${unit}a`]) {
        if (isNonEmptyText(text) !== (text.trim() !== "")) disagreements.push(JSON.stringify(text));
      }
    }
    expect(disagreements).toEqual([]);
  });

  it.each([[""], [null], [5], [["a"]]])("refuses %j", (value) => {
    expect(isNonEmptyText(value)).toBe(false);
  });
});

type Run = (checks: FieldChecks, path: string, key?: string) => unknown;

describe("a member key given beside the path", () => {
  it.each<[string, Run]>([
    ["object", (c, path, key) => c.object([], path, key)],
    ["nonEmptyText", (c, path, key) => c.nonEmptyText(" ", path, key)],
    ["textOrNull", (c, path, key) => c.textOrNull(1, path, key)],
    ["integer", (c, path, key) => c.integer(0.5, path, 1, key)],
    ["integer given a text", (c, path, key) => c.integer("1", path, 1, key)],
    ["integerOrNull", (c, path, key) => c.integerOrNull(0, path, 1, key)],
    ["oneOf", (c, path, key) => c.oneOf("c", path, ["a", "b"], key)],
    ["oneOfOrNull", (c, path, key) => c.oneOfOrNull(3, path, ["a"], key)],
  ])("%s fails exactly as with the joined path", (_name, run) => {
    for (const checks of [runChecks, taskChecks]) {
      const joined = caught(() => run(checks, "event.payload"));
      expect(joined.path).toBe("event.payload");
      expect(caught(() => run(checks, "event", "payload"))).toEqual(joined);
    }
  });
});
