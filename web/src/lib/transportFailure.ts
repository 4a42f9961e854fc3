/**
 * What the user reads when the network failed under a request. The HTTP plugin and the updater report
 * transport failures as English texts carrying the request's address and the network library's own
 * words; callers still match those texts, so they stay as they are and are reworded only where shown.
 */

export type TransportFailureKind = "unreachable" | "timeout" | "dropped" | "name" | "tls" | "network";

export const TRANSPORT_FAILURE_TEXTS: Readonly<Record<TransportFailureKind, string>> = {
  unreachable: "无法连接服务，请检查网络后重试。",
  timeout: "服务长时间没有响应，请检查网络后重试。",
  dropped: "与服务的连接中断，请检查网络后重试。",
  name: "找不到服务地址，请检查网络或代理设置后重试。",
  tls: "无法与服务建立安全连接，请检查系统时间和网络设置后重试。",
  network: "网络请求失败，请检查网络后重试。",
};

// Where a failure text of the shell begins: everything from here on is technical.
const MARKERS = [
  /error sending request/i,
  /error reading the response body/i,
  /error following a redirect/i,
  /the update (?:manifest|package) could not be (?:fetched|downloaded|requested)/i,
];

// The network library's own words, first match wins: the more precise kinds come first.
const KINDS: ReadonlyArray<[TransportFailureKind, RegExp]> = [
  ["name", /could(?: no|n')t resolve|name resolution|resolve host|resolve proxy/i],
  ["tls", /\bssl\b|\btls\b|certificate|handshake/i],
  ["timeout", /timed out|timeout/i],
  [
    "unreachable",
    /could(?: no|n')t connect|failed to connect|connection refused|no route to host|network is unreachable/i,
  ],
  [
    "dropped",
    /connection closed|closed before any answer|outstanding read data|empty reply|recv failure|send failure|connection reset|broken pipe|partial file|transfer closed|error reading the response body/i,
  ],
];

function markerIndex(text: string): number {
  let first = -1;
  for (const marker of MARKERS) {
    const found = marker.exec(text);
    if (found && (first === -1 || found.index < first)) first = found.index;
  }
  return first;
}

/** The kind of transport failure a text reports (as the shell said it, or already worded), or null. */
export function transportFailureKind(text: string): TransportFailureKind | null {
  const start = markerIndex(text);
  if (start === -1) {
    const worded = (Object.keys(TRANSPORT_FAILURE_TEXTS) as TransportFailureKind[]).find((kind) =>
      text.includes(TRANSPORT_FAILURE_TEXTS[kind]),
    );
    return worded ?? null;
  }
  const technical = text.slice(start);
  for (const [kind, pattern] of KINDS) if (pattern.test(technical)) return kind;
  return "network";
}

let lastLogged = "";

/**
 * A shown text with its transport failure put in words the user can act on: what comes before the
 * shell's text (the screen's own "检查更新失败：" and the like) stays, the technical rest goes to the
 * log. A text without one is answered unchanged.
 */
export function wordTransportFailure(text: string): string {
  const start = markerIndex(text);
  if (start === -1) return text;
  const kind = transportFailureKind(text) ?? "network";
  if (text !== lastLogged) {
    lastLogged = text;
    console.debug(`network failure (${kind}): ${text.slice(start)}`);
  }
  return text.slice(0, start) + TRANSPORT_FAILURE_TEXTS[kind];
}

const CJK = /[\u3400-\u9fff\uf900-\ufaff\u3000-\u303f\uff00-\uffef]/;

// What the user can do about a refusal the service gave only as its status's English name, by status.
const REFUSAL_TEXTS: Readonly<Record<number, string>> = {
  400: "服务未能接受这次请求，请检查填写的内容后重试",
  403: "没有权限进行此操作，请确认账户后重试",
  404: "要找的内容不存在或已被删除，请刷新后重试",
  409: "内容已被其他操作更改，请刷新后重试",
  413: "提交的内容过大，请减小后重试",
  422: "提交的内容不符合要求，请检查后重试",
};
const REFUSAL_TEXT = "服务未能接受这次请求，请检查后重试";

// The standard names of refusals ("Bad Request"), optionally with their number: what a service framework
// answers when the service said nothing of its own. They tell the user nothing.
const REASON_PHRASE =
  /^(?:4\d\d\s+)?(?:bad request|unauthorized|payment required|forbidden|not found|method not allowed|not acceptable|proxy authentication required|conflict|gone|length required|precondition failed|(?:payload|request entity|content) too large|(?:request-)?uri too long|unsupported media type|range not satisfiable|expectation failed|misdirected request|unprocessable (?:entity|content)|locked|failed dependency|too early|precondition required|request header fields too large|unavailable for legal reasons)\.?$/i;

/**
 * A service failure whose own text has no Chinese in it is not shown bare: a sentence says what to do and
 * the service's words follow as the detail. For a failure (5xx, 408, 429) that is any English text; for a
 * refusal (4xx) it is the refusal's standard name alone ("Bad Request"), since the service's own English
 * words for a refusal are what callers match. A 401 keeps its text, which the sign-in screen shows.
 */
export function wordServiceDetail(status: number, text: string): string {
  const trimmed = text.trim();
  if (trimmed === "" || CJK.test(text) || status === 401) return text;
  if (status >= 500 || status === 408 || status === 429)
    return `服务暂时无法正常响应，请稍后重试（HTTP ${status}：${trimmed}）`;
  if (status < 400 || status > 499 || !REASON_PHRASE.test(trimmed)) return text;
  return `${REFUSAL_TEXTS[status] ?? REFUSAL_TEXT}（HTTP ${status}：${trimmed}）`;
}
