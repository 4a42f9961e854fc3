import { offerDownload, type OfferedDownload } from "../../desktop/files/offerDownload";

const FONT_FAMILY = '"Microsoft YaHei", sans-serif';

function fail(text: string): never {
  throw new Error(text);
}

function loadImage(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("分享图二维码加载失败"));
    image.src = source;
  });
}

function toPng(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) => {
    try {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("分享图导出失败"))), "image/png");
    } catch (error) {
      reject(error instanceof Error ? error : new Error("分享图导出失败"));
    }
  });
}

function centred(
  context: CanvasRenderingContext2D,
  text: string,
  y: number,
  style: { colour: string; weight: 400 | 700; size: number },
  maxWidth?: number,
) {
  context.fillStyle = style.colour;
  context.font = `${style.weight} ${style.size}px ${FONT_FAMILY}`;
  if (maxWidth === undefined) context.fillText(text, 540, y);
  else context.fillText(text, 540, y, maxWidth);
}

/**
 * Draws the 1080 × 1620 invitation card and offers it as a PNG download named after the code; answers
 * the download, whose outcome the shell reports later.
 */
export async function downloadInviteShareImage(
  summary: { invite_code: string; invite_url: string },
  qrImage: string,
): Promise<OfferedDownload> {
  const qr = await loadImage(qrImage).catch(() => fail("分享图二维码加载失败"));
  const canvas = document.createElement("canvas");
  canvas.width = 1080;
  canvas.height = 1620;
  const context = canvas.getContext("2d");
  if (!context) fail("当前环境不支持分享图绘制");

  const background = context.createLinearGradient(0, 0, 1080, 1620);
  background.addColorStop(0, "#edf8f5");
  background.addColorStop(1, "#ffffff");
  context.fillStyle = background;
  context.fillRect(0, 0, 1080, 1620);
  context.textAlign = "center";
  context.textBaseline = "alphabetic";
  centred(context, "邀请你使用 Tessary", 180, { colour: "#0b2f2d", weight: 700, size: 64 });
  centred(context, "扫码注册，邀请码将自动带入", 255, { colour: "#466b65", weight: 400, size: 34 });
  context.fillStyle = "#ffffff";
  context.fillRect(170, 340, 740, 740);
  // Scaled up without smoothing, so the modules stay sharp enough to scan.
  context.imageSmoothingEnabled = false;
  context.drawImage(qr, 220, 390, 640, 640);
  centred(context, `邀请码：${summary.invite_code}`, 1210, { colour: "#0b2f2d", weight: 700, size: 50 });
  // A long address is squeezed into 880 px rather than wrapped or cut.
  centred(context, summary.invite_url, 1280, { colour: "#5f7d77", weight: 400, size: 25 }, 880);
  centred(context, "Tessary", 1430, { colour: "#305953", weight: 700, size: 32 });

  const png = await toPng(canvas);
  try {
    return offerDownload(png, `Tessary-邀请-${summary.invite_code}.png`);
  } catch (error) {
    throw error instanceof Error && error.message !== "" ? error : new Error("分享图下载失败");
  }
}
