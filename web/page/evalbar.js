// The evaluation bar beside the board: White's share grows from the bottom with White's winning
// chances, and the score is written on it. Hidden when there is no score for the position shown.
import {scoreText, whiteChance} from "./score.js";

export function showEvalBar(bar, score) {
    bar.hidden = !score;
    if (!score) {
        return;
    }
    const share = whiteChance(score);
    bar.querySelector(".eval-white").style.height = `${share}%`;
    bar.querySelector(".eval-text").textContent = scoreText(score);
    bar.setAttribute("aria-valuenow", share.toFixed(0));
    bar.setAttribute("aria-valuetext", `${scoreText(score)} from White's side`);
}
