/**
 * Failures that the shell, the engine or the page's own checks report in technical English, by kind, and
 * what the user reads for each. The records keep the English (callers match it, the log wants it); only
 * the shown text is put in words here, once, for every screen.
 */

export type TechnicalFailureKind =
  | "address"
  | "identifier"
  | "encoding"
  | "upload-bodies"
  | "upload-unfed"
  | "update-server"
  | "update-manifest"
  | "update-package"
  | "update-signature"
  | "update-download"
  | "update-install";

export const TECHNICAL_FAILURE_TEXTS: Readonly<Record<TechnicalFailureKind, string>> = {
  address: "请求地址无效，未能发出请求。",
  identifier: "服务给出的编号无效，未能发出请求。",
  encoding: "内容含有无法传送的字符，未能发出请求。",
  "upload-bodies": "同时进行的上传太多，请等其他文件传完后重试。",
  "upload-unfed": "上传等待数据过久，已取消，请重试。",
  "update-server": "更新服务暂时无法正常响应，请稍后再试。",
  "update-manifest": "更新信息无法识别，请稍后再试。",
  "update-package": "新版本暂时没有适用于本系统的安装包，请稍后再试。",
  "update-signature": "更新包未通过签名校验，已丢弃，请稍后重新下载。",
  "update-download": "更新包下载不完整，请稍后重新下载。",
  "update-install": "更新安装未能启动，请稍后重试。",
};

// Where each kind's technical text begins; what comes before it (a screen's own "检查更新失败：") stays.
const KINDS: ReadonlyArray<[TechnicalFailureKind, RegExp]> = [
  ["address", /URL is not valid or contains user credentials/],
  ["identifier", /path segment .* is not an identifier/],
  ["encoding", /(?:String contained an )?illegal UTF-16 sequence/i],
  ["upload-bodies", /too many upload bodies are open/],
  ["upload-unfed", /the upload body was taken but never fed/],
  ["update-package", /the update manifest has no package for/],
  ["update-server", /the update server answered HTTP/],
  ["update-manifest", /the update manifest(?: is larger than| is not JSON| is not a JSON object| has no version|'s )/],
  ["update-signature", /the update package does not match its signature|the update signature|signed with key/],
  ["update-download", /the update package (?:is larger than|download was cut short|request answered HTTP)/],
  [
    "update-install",
    /the installer could not be (?:started|written)|the new program could not be started|cannot (?:replace|write the update|prepare the update)/,
  ],
];

function find(text: string): { kind: TechnicalFailureKind; at: number } | null {
  for (const [kind, pattern] of KINDS) {
    const found = pattern.exec(text);
    if (found) return { kind, at: found.index };
  }
  return null;
}

/** The kind of technical failure a text reports, or null. */
export function technicalFailureKind(text: string): TechnicalFailureKind | null {
  return find(text)?.kind ?? null;
}

let lastLogged = "";

/** A shown text with its technical failure put in words; the technical rest goes to the log. */
export function wordTechnicalFailure(text: string): string {
  const found = find(text);
  if (found === null) return text;
  if (text !== lastLogged) {
    lastLogged = text;
    console.debug(`failure (${found.kind}): ${text.slice(found.at)}`);
  }
  return text.slice(0, found.at) + TECHNICAL_FAILURE_TEXTS[found.kind];
}

export const KEYRING_MISSING_TEXT =
  "桌面没有运行系统密钥环服务（Secret Service），登录凭据无法读取或保存。请安装并启动密钥环（如 GNOME 密钥环）后点“重试”。";
export const CREDENTIAL_STORE_UNAVAILABLE_TEXT =
  "无法访问系统凭据存储：密钥环可能未运行或未解锁。请启动或解锁后点“重试”。";

/**
 * What a credential failure means for the user, to show before the credential store's own text; null for a
 * text that is not the store's "unavailable" family.
 */
export function credentialStoreAdvice(text: string): string | null {
  if (!text.includes("Couldn't access platform storage")) return null;
  return /org\.freedesktop\.secrets was not provided|ServiceUnknown/.test(text)
    ? KEYRING_MISSING_TEXT
    : CREDENTIAL_STORE_UNAVAILABLE_TEXT;
}
