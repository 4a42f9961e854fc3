// Decodes, parses and checks conversation reads off the page's main thread: a long conversation's answer
// is megabytes of JSON, and the page must keep answering while it is read.
import { READY, workerAnswers, type DecodeMessage } from "./conversationDecoding";

const held = new Map<number, Uint8Array>();

self.addEventListener("message", (event: MessageEvent<DecodeMessage>) => {
  for (const answer of workerAnswers(event.data, held)) self.postMessage(answer);
});

self.postMessage(READY);
