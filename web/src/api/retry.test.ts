import { describe, expect, it } from "vitest";

import { ApiError } from "./apiError";
import { isTransientFailure } from "./retry";

describe("isTransientFailure", () => {
  it.each([
    [new TypeError("Failed to fetch"), true],
    [new ApiError(0, "x"), true],
    [new ApiError(408, "x"), true],
    [new ApiError(429, "x"), true],
    [new ApiError(500, "x"), true],
    [new ApiError(503, "x"), true],
    [new ApiError(400, "x"), false],
    [new ApiError(401, "x"), false],
    [new ApiError(404, "x"), false],
    [new ApiError(409, "x"), false],
    [new ApiError(499, "x"), false],
    [new Error("x"), false],
    ["error sending request", false],
  ])("%o -> %s", (error, expected) => {
    expect(isTransientFailure(error)).toBe(expected);
  });
});
