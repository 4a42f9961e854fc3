import { ProductLogo } from "../ui/ProductLogo";
import { FilesIcon, PaperIcon, ResearchIcon } from "./LoginIcons";

/** The left half of the sign-in screen: what the workspace is for. */
export function LoginStory() {
  return (
    <section className="desktop-login-story">
      <div className="desktop-login-brand">
        <ProductLogo size={44} />
        <div>
          <strong>Tessary</strong>
          <small>DESKTOP</small>
        </div>
      </div>
      <div className="desktop-login-story-body">
        <p className="desktop-login-kicker">YOUR RESEARCH WORKSPACE</p>
        <h2>
          把研究，
          <br />
          继续下去。
        </h2>
        <p>从一个问题，到一份有据可循的成果。让资料、分析和写作，在同一个工作台中连接。</p>
        <ul>
          <li>
            <FilesIcon />
            整理资料，随时继续追问
          </li>
          <li>
            <ResearchIcon />
            推进研究，保留分析过程
          </li>
          <li>
            <PaperIcon />
            撰写论文，逐步完善成果
          </li>
        </ul>
      </div>
      <p className="desktop-login-story-footer">
        医学科研智能工作台
        <br />
        辅助研究与判断，成果请结合原始资料复核。
      </p>
    </section>
  );
}
