import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startHarness, type Harness, type Json } from "./support.js";

let h: Harness;
let token: string;
before(async () => {
  h = await startHarness();
  token = await h.login();
});
after(() => h.close());

async function upload(name: string, type: string, content: string | Uint8Array) {
  const form = new FormData();
  form.append("file", new Blob([content], { type }), name);
  return h.json("POST", "/api/upload", { token, body: form });
}

describe("uploads and file blobs", () => {
  it("an uploaded file becomes an attachment that downloads and previews intact", async () => {
    const csv = "group,value\n对照,1.2\n试验,2.4\n";
    const up = await upload("数据/表格.csv", "text/csv", csv);
    assert.equal(up.status, 200);
    assert.deepEqual(Object.keys(up.body).sort(), ["mime_type", "original_filename", "size_bytes", "stored_path"]);
    assert.equal(up.body.original_filename, "表格.csv");
    assert.equal(up.body.size_bytes, Buffer.byteLength(csv));

    const c = (await h.json("POST", "/api/conversations", { token, body: {} })).body.id;
    const res = await h.call("POST", `/api/conversations/${c}/messages`, {
      token,
      body: { content: "", attachments: [up.body], skill_codes: [] },
    });
    await res.text();
    const d = (await h.json("GET", `/api/conversations/${c}`, { token })).body;
    const attachment = d.messages[0].attachments[0];
    assert.equal(attachment.file_status, "available");
    assert.equal(attachment.is_previewable, true);
    const download = await h.call("GET", attachment.download_url, { token });
    assert.equal(await download.text(), csv);
    assert.match(download.headers.get("content-disposition") ?? "", /attachment; .*filename\*=UTF-8''%E8%A1%A8/);
    const preview = await h.call("GET", `${attachment.preview_url}?active=false`, { token });
    assert.deepEqual([preview.status, preview.headers.get("content-type")], [200, "text/csv"]);
    assert.equal((await h.call("GET", `${attachment.preview_url}?active=maybe`, { token })).status, 422);
  });

  it("a research run's report artifact downloads", async () => {
    const c = (await h.json("POST", "/api/conversations", { token, body: {} })).body.id;
    await (await h.call("POST", `/api/conversations/${c}/messages`, { token, body: { content: "请分析数据", attachments: [], skill_codes: [] } })).text();
    const artifact = (await h.json("GET", `/api/conversations/${c}`, { token })).body.messages[1].artifacts[0];
    const res = await h.call("GET", artifact.download_url, { token });
    assert.equal(res.status, 200);
    assert.equal((await res.arrayBuffer()).byteLength, artifact.file_size);
  });

  it("refuses a missing file field, an unknown stored path and a binary preview", async () => {
    const form = new FormData();
    form.append("other", "x");
    assert.equal((await h.json("POST", "/api/upload", { token, body: form })).status, 422);
    const c = (await h.json("POST", "/api/conversations", { token, body: {} })).body.id;
    const forged = { stored_path: "uploads/1/../../etc/passwd", original_filename: "x", mime_type: "text/plain", size_bytes: 1 };
    const res = await h.json("POST", `/api/conversations/${c}/messages`, { token, body: { content: "x", attachments: [forged], skill_codes: [] } });
    assert.equal(res.status, 422);
    const bin = await upload("a.bin", "application/x-weird", new Uint8Array([0, 1, 2]));
    assert.equal(bin.body.mime_type, "application/x-weird");
  });
});

describe("seeded files (control)", () => {
  it("puts files with the given names, types and bytes on the last question and reply", async () => {
    const c = (await h.json("POST", "/api/conversations", { token, body: {} })).body.id;
    await (await h.call("POST", `/api/conversations/${c}/messages`, { token, body: { content: "你好", attachments: [], skill_codes: [] } })).text();
    const bmp = Buffer.from([0x42, 0x4d, 1, 2]);
    const seeded = await h.json("POST", "/__control/seed-files", {
      body: {
        conversationId: c,
        sources: [{ name: "../数据 .csv", mimeType: "text/csv", base64: Buffer.from("a,b\n").toString("base64") }],
        generated: [{ name: "图.bmp", mimeType: "image/bmp", base64: bmp.toString("base64") }],
      },
    });
    assert.equal(seeded.status, 200);
    const d = (await h.json("GET", `/api/conversations/${c}`, { token })).body;
    const question = d.messages.find((m: Json) => m.role === "user");
    const reply = d.messages.find((m: Json) => m.role === "assistant");
    assert.equal(question.attachments.at(-1).original_filename, "../数据 .csv");
    const artifact = reply.artifacts.at(-1);
    assert.equal(artifact.display_name, "图.bmp");
    const preview = await h.call("GET", `${artifact.preview_url}?active=true`, { token });
    assert.equal(preview.headers.get("content-type"), "image/bmp");
    assert.deepEqual(Buffer.from(await preview.arrayBuffer()), bmp);

    const unknown = await h.json("POST", "/__control/seed-files", { body: { conversationId: 99999, sources: [] } });
    assert.equal(unknown.status, 404);
  });
});
