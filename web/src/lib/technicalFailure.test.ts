import { afterEach, describe, expect, it, vi } from "vitest";

import { readableErrorText } from "./readableErrorText";
import {
  CREDENTIAL_STORE_UNAVAILABLE_TEXT,
  credentialStoreAdvice,
  KEYRING_MISSING_TEXT,
  TECHNICAL_FAILURE_TEXTS,
  technicalFailureKind,
  wordTechnicalFailure,
} from "./technicalFailure";

describe("technical failures", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ["URL is not valid or contains user credentials.", "address"],
    ['path segment ".." is not an identifier', "identifier"],
    ["String contained an illegal UTF-16 sequence.", "encoding"],
    ["too many upload bodies are open", "upload-bodies"],
    ["the upload body was taken but never fed", "upload-unfed"],
    ["the update manifest has no package for linux-x86_64", "update-package"],
    ["the update server answered HTTP 500", "update-server"],
    ["the update manifest is not JSON", "update-manifest"],
    ["the update manifest's version 1.x is not a semantic version", "update-manifest"],
    ["the update package does not match its signature", "update-signature"],
    ["the update package download was cut short after 100 of 200 bytes", "update-download"],
    ["the installer could not be started: Permission denied", "update-install"],
  ] as const)("%s is said in Chinese (%s), whatever screen's words come before it", (text, kind) => {
    vi.spyOn(console, "debug").mockImplementation(() => {});
    expect(technicalFailureKind(text)).toBe(kind);
    expect(wordTechnicalFailure(`检查更新失败：${text}`)).toBe(`检查更新失败：${TECHNICAL_FAILURE_TEXTS[kind]}`);
    // Every road to a shown failure text passes here, whether an error or a text carried it.
    for (const error of [new TypeError(text), new URIError(text), new Error(text), text]) {
      const shown = readableErrorText(error, text);
      expect(shown).toBe(TECHNICAL_FAILURE_TEXTS[kind]);
      expect(shown).not.toMatch(/[A-Za-z]/);
    }
  });

  it("leaves other texts alone, the service's own words among them, and traces the technical text once", () => {
    const trace = vi.spyOn(console, "debug").mockImplementation(() => {});
    for (const text of ["积分不足，请购买积分", "Request cancelled", "path segment", ""]) {
      expect(technicalFailureKind(text)).toBeNull();
      expect(wordTechnicalFailure(text)).toBe(text);
    }
    const refusal = Object.assign(new Error("the identifier is not valid"), { status: 422 });
    expect(readableErrorText(refusal, refusal.message)).toBe("the identifier is not valid");
    expect(trace).not.toHaveBeenCalled();
    wordTechnicalFailure("too many upload bodies are open");
    wordTechnicalFailure("too many upload bodies are open");
    expect(trace).toHaveBeenCalledOnce();
  });

  it.each([
    [
      "read: Couldn't access platform storage: The name org.freedesktop.secrets was not provided by any .service files",
      KEYRING_MISSING_TEXT,
    ],
    ["read: Couldn't access platform storage: locked", CREDENTIAL_STORE_UNAVAILABLE_TEXT],
    ["write: Platform failure: denied", null],
    ["登录已失效，请重新登录。", null],
  ])("advises on the credential failure %s", (text, advice) => {
    expect(credentialStoreAdvice(`读取系统凭据失败：${text}`)).toBe(advice);
  });
});
